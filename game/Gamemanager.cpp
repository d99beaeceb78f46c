/*
 * Exposes the saved progress as overloaded pairs: the overload without an argument reads an
 * integer from the engine's settings store and the one with a value writes it. They all go through
 * Read and Write, and the fallback a getter passes is what counts until its key has been written.
 * A small table maps shop indexes to the same keys the per-weapon properties use, so the shop and
 * those properties see one stored value.
 */
#include "game/Gamemanager.h"

#include "engine/data/Reflection.h"
#include "engine/settings/Settings.h"

#include <array>

engine::Ref<Gamemanager> Gamemanager::instance;

namespace {

// The fallback is only returned, not stored, so changing a default also changes what players see
// who have never written that key.
int Read(std::string_view key, int fallback) {
    return engine::Settings::Store().GetInt(key, fallback);
}

void Write(std::string_view key, int value) {
    engine::Settings::Store().SetInt(key, value);
}

// The position is the shop index and the text is the settings key, so index 2 means "AK47".
// Reordering the table would hand players different weapons from those they bought, and each
// spelling must match the key in the property of the same name.
constexpr std::array<std::string_view, 8> kWeaponKeys = {"Pistoli", "Vector",     "AK47",     "AR",
                                                         "MP4",     "MachineGun", "Shotgunn", "Snaper"};

} // namespace

int Gamemanager::TotalEarning() {
    return Read("TotalEarning", 10);
}

void Gamemanager::TotalEarning(int value) {
    Write("TotalEarning", value);
}

int Gamemanager::UnlockedLevel() {
    return Read("UnlockedLevel", 1);
}

void Gamemanager::UnlockedLevel(int value) {
    Write("UnlockedLevel", value);
}

int Gamemanager::Selectedlevel() {
    return Read("Selectedlevel", 0);
}

void Gamemanager::Selectedlevel(int value) {
    Write("Selectedlevel", value);
}

int Gamemanager::TDM() {
    return Read("TDM", 0);
}

void Gamemanager::TDM(int value) {
    Write("TDM", value);
}

int Gamemanager::Shop() {
    return Read("Shop", 0);
}

void Gamemanager::Shop(int value) {
    Write("Shop", value);
}

int Gamemanager::TDMSelectedlevel() {
    return Read("TDMSelectedlevel", 0);
}

void Gamemanager::TDMSelectedlevel(int value) {
    Write("TDMSelectedlevel", value);
}

int Gamemanager::Pistoli() {
    return Read("Pistoli", 1);
}

void Gamemanager::Pistoli(int value) {
    Write("Pistoli", value);
}

int Gamemanager::Vector() {
    return Read("Vector", 0);
}

void Gamemanager::Vector(int value) {
    Write("Vector", value);
}

int Gamemanager::AK47() {
    return Read("AK47", 0);
}

void Gamemanager::AK47(int value) {
    Write("AK47", value);
}

int Gamemanager::AR() {
    return Read("AR", 0);
}

void Gamemanager::AR(int value) {
    Write("AR", value);
}

int Gamemanager::MP4() {
    return Read("MP4", 0);
}

void Gamemanager::MP4(int value) {
    Write("MP4", value);
}

int Gamemanager::MachineGun() {
    return Read("MachineGun", 0);
}

void Gamemanager::MachineGun(int value) {
    Write("MachineGun", value);
}

int Gamemanager::Shotgunn() {
    return Read("Shotgunn", 0);
}

void Gamemanager::Shotgunn(int value) {
    Write("Shotgunn", value);
}

int Gamemanager::Snaper() {
    return Read("Snaper", 0);
}

void Gamemanager::Snaper(int value) {
    Write("Snaper", value);
}

int Gamemanager::SelectedGun() {
    return Read("SelectedGun", 1);
}

void Gamemanager::SelectedGun(int value) {
    Write("SelectedGun", value);
}

std::string_view Gamemanager::WeaponKey(int shopIndex) {
    // The range is tested on the signed value, because a negative index cast to size_t would
    // become a huge one. Callers recognise the empty result as "no such weapon".
    if (shopIndex < 0 || shopIndex >= static_cast<int>(kWeaponKeys.size())) {
        return {};
    }
    return kWeaponKeys[static_cast<std::size_t>(shopIndex)];
}

bool Gamemanager::IsWeaponOwned(int shopIndex) {
    // Only the exact value 1 counts as owned. On a new store index 0 falls back to 1 and is owned,
    // while index 3 reads "AR" as 0 and is not.
    const std::string_view key = WeaponKey(shopIndex);
    // The pistol is owned unless something wrote otherwise.
    return !key.empty() && Read(key, shopIndex == 0 ? 1 : 0) == 1;
}

void Gamemanager::OnCreate() {
    instance = this;
}

void Gamemanager::coinadd() {
    // Reads through one overload and writes through the other; on a new store the balance goes
    // from the fallback 10 to 510.
    TotalEarning(TotalEarning() + 500);
}

void Gamemanager::vibration() {
}

void Gamemanager::Register() {
    engine::TypeBuilder<Gamemanager>("Gamemanager")
        .Base<engine::Component>()
        .Operation("coinadd", &Gamemanager::coinadd)
        .Operation("vibration", &Gamemanager::vibration);
}
