// Feeds one whole message (header and body) from the server to a client
// place that has signed on and entered a populated place, then a chat line
// to show the session still works or was closed cleanly. Any input must end
// in an event, a silent drop or a protocol error; never a crash, an overread
// or a leak.
#include <cstddef>
#include <cstdint>

#include "ZuPlaceWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlaceWorld world;
    world.Enter();
    world.link->Receive(std::uint32_t(size), data);
    world.Feed(Request(kAlice, 17, Bytes().u32(kPlace).u16(5).str("still here").u32(0)));
    if (world.LinkAlive()) world.place->SendData(5, "reply", TmyOctets());
    return 0;
}
