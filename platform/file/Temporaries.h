#pragma once

#include <initializer_list>
#include <string>

// Temporary files that a signal ending the process must not leave behind.
// The names are copied beforehand into fixed slots, so that the handler only
// unlinks (which is async-signal-safe) and then dies of the signal as it
// would have without us.

// Keeps `path` for removal on a signal; the slot to forget it by, or -1 when
// every slot is taken (then the file is only removed the ordinary way).
int RememberTemporary(const std::string& path);
// The temporary was renamed or removed; `slot` may be -1.
void ForgetTemporary(int slot);
// From now on each of `signals` removes the remembered temporaries and then
// ends the process with the signal's default action. A signal that the
// process was started with ignored (nohup, a background job) stays ignored.
void RemoveTemporariesOn(std::initializer_list<int> signals);
