#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string_view>

/// The game's progress, reached through typed properties over the persistent settings store.
/// Nothing is cached: every read reads the store and every write goes to it at once. The properties
/// need no live object, so they work from every scene, also after the scene holding the component
/// has been unloaded.
class Gamemanager final : public engine::Component {
public:
    /// The most recently created Gamemanager.
    static engine::Ref<Gamemanager> instance;

    static int TotalEarning();
    static void TotalEarning(int value);
    static int UnlockedLevel();
    static void UnlockedLevel(int value);
    static int Selectedlevel();
    static void Selectedlevel(int value);
    static int TDM();
    static void TDM(int value);
    static int Shop();
    static void Shop(int value);
    static int TDMSelectedlevel();
    static void TDMSelectedlevel(int value);
    static int Pistoli();
    static void Pistoli(int value);
    static int Vector();
    static void Vector(int value);
    static int AK47();
    static void AK47(int value);
    static int AR();
    static void AR(int value);
    static int MP4();
    static void MP4(int value);
    static int MachineGun();
    static void MachineGun(int value);
    static int Shotgunn();
    static void Shotgunn(int value);
    static int Snaper();
    static void Snaper(int value);
    static int SelectedGun();
    static void SelectedGun(int value);

    /// The ownership key of a shop index 0-7 ("Pistoli" ... "Snaper"), empty outside the range.
    static std::string_view WeaponKey(int shopIndex);
    /// Whether the weapon at a shop index is owned (its key holds 1).
    static bool IsWeaponOwned(int shopIndex);

    /// Adds 500 coins to the balance.
    void coinadd();
    /// Takes no action (a designer-bindable hook).
    void vibration();

    static void Register();

protected:
    void OnCreate() override;
};
