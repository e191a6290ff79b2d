#pragma once

// What the libFuzzer targets share: the failure check, and a working directory of their own.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <cstdlib>
#include <vector>

namespace quintar::fuzz {

inline void Require(bool condition) {
    if (!condition)
        std::abort();
}

// Makes the corpus and artifact paths of libFuzzer's command line absolute, then moves into
// `folder`. libFuzzer reads its flags after LLVMFuzzerInitialize and resolves those paths
// against the working directory, which the targets change because the code under test
// writes files there (the error log).
inline void WorkIn(const QString& folder, int* argc, char*** argv) {
    const QDir caller = QDir::current();
    static std::vector<QByteArray> storage;
    bool artifactPrefix = false;
    for (int i = 0; i < *argc; ++i) {
        QByteArray arg = (*argv)[i];
        if (i > 0 && !arg.startsWith('-')) {
            arg = caller.absoluteFilePath(QString::fromLocal8Bit(arg)).toLocal8Bit();
        } else {
            for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                     "-merge_control_file=", "-features_dir="}) {
                const QByteArray value = arg.mid(qstrlen(flag));
                if (!arg.startsWith(flag) || value.isEmpty())
                    continue;
                QByteArray absolute =
                    caller.absoluteFilePath(QString::fromLocal8Bit(value)).toLocal8Bit();
                if (value.endsWith('/'))
                    absolute += '/';
                arg = flag + absolute;
                artifactPrefix = artifactPrefix || qstrcmp(flag, "-artifact_prefix=") == 0;
            }
        }
        storage.push_back(arg);
    }
    if (!artifactPrefix) // the default prefix is the working directory
        storage.push_back("-artifact_prefix=" + caller.absolutePath().toLocal8Bit() + '/');
    static std::vector<char*> args;
    for (QByteArray& arg : storage)
        args.push_back(arg.data());
    args.push_back(nullptr);
    *argc = int(storage.size());
    *argv = args.data();
    QDir::setCurrent(folder);
}

} // namespace quintar::fuzz
