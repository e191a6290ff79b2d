#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

namespace quintar {

// This copy's claim to be the only one in the user's session, and the way other programs'
// window commands reach it. On Linux: the main window's name on the session bus, or a lock
// file where there is no session bus; commands that come before a handler is set wait for
// it. On Windows: the version gate, the mutex "QuintarPM", and a hidden window of class
// TFmMainPM made when the handler is set, so that no command is taken before then.
class ProgramInstance {
public:
    using Handler = std::function<void(quint32 id)>;
    ProgramInstance();
    ~ProgramInstance();
    ProgramInstance(const ProgramInstance&) = delete;
    ProgramInstance& operator=(const ProgramInstance&) = delete;

    // False when this copy is to end at once, quietly: another copy runs (or the system is
    // too old for the program).
    bool Claim();
    // Runs window commands through `handler` from the event loop from now on, those that
    // waited first. An empty handler stops taking them: what comes then is never answered.
    void SetHandler(Handler handler);

private:
    struct Platform;
    std::unique_ptr<Platform> platform_;
};

} // namespace quintar
