#pragma once
// Other processes for the tests: the probe program (win32_probe.exe, beside the test
// program) and the system's own commands.

#include <windows.h>

#include <string>

namespace quintar::win32::test {

// The folder of the running program, with a trailing backslash.
inline std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// A running process, ended at the latest when the object goes.
class Process {
public:
    explicit Process(std::wstring line) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &info_))
            CloseHandle(info_.hThread);
        else
            info_.hProcess = nullptr;
    }
    ~Process() {
        if (info_.hProcess) {
            if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(info_.hProcess, 99);
            CloseHandle(info_.hProcess);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return info_.hProcess != nullptr; }
    // The exit code, or STILL_ACTIVE when it has not ended within timeoutMs.
    DWORD Wait(DWORD timeoutMs) const {
        if (!info_.hProcess || WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0)
            return STILL_ACTIVE;
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(info_.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION info_{};
};

// The probe program with these arguments.
inline std::wstring Probe(const std::wstring& arguments) {
    return L"\"" + ProgramFolder() + L"win32_probe.exe\" " + arguments;
}

// Runs a command line to its end: its exit code, or STILL_ACTIVE when it did not end in time.
inline DWORD RunToEnd(const std::wstring& line, DWORD timeoutMs = 30000) {
    return Process(line).Wait(timeoutMs);
}

} // namespace quintar::win32::test
