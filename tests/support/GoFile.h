#pragma once

#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>
#include <QThread>

namespace zav::test {

// For a writer process that a test starts together with others: waits until
// the test makes the go file, so that every writer has done its first step
// before any goes on. False when it never came.
inline bool WaitForGoFile(const QString& path, qint64 giveUpMs = 120000)
{
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(path)) {
        if (waited.elapsed() > giveUpMs)
            return false;
        QThread::msleep(5);
    }
    return true;
}

}  // namespace zav::test
