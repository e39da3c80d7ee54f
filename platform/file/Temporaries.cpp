#include "platform/file/Temporaries.h"

#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

namespace {

// Text and graph at once are the most the program writes; room to spare.
constexpr size_t kSlots = 8;

struct Slot {
    std::atomic<bool> taken{false}; // owned by the ordinary code
    std::atomic<bool> armed{false}; // the path is complete: the handler may unlink it
    char path[PATH_MAX] = {};
};

Slot g_slots[kSlots];

static_assert(std::atomic<bool>::is_always_lock_free, "the handler reads the flags");

void RemoveAndDie(int signal)
{
    for (Slot& slot : g_slots)
        if (slot.armed.load())
            ::unlink(slot.path);
    // SA_RESETHAND gave the signal back its default action; it is delivered
    // again as soon as this handler returns.
    ::raise(signal);
}

} // namespace

int RememberTemporary(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (size_t i = 0; i < kSlots; ++i) {
        bool free = false;
        if (!g_slots[i].taken.compare_exchange_strong(free, true))
            continue;
        std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
        g_slots[i].armed.store(true);
        return static_cast<int>(i);
    }
    return -1;
}

void ForgetTemporary(int slot)
{
    if (slot < 0 || static_cast<size_t>(slot) >= kSlots)
        return;
    g_slots[slot].armed.store(false);
    g_slots[slot].taken.store(false);
}

void RemoveTemporariesOn(std::initializer_list<int> signals)
{
    struct sigaction action {};
    action.sa_handler = RemoveAndDie;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : signals) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}
