#include "game/GameTypes.h"

#include "game/demo/DemoTicker.h"

void RegisterGameTypes() {
    DemoTicker::Register();
    DemoReceiver::Register();
}
