#pragma once

#include "platform/db/Connection.h"
#include "support/RegisterFixture.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace zavtest {

// The test's database as a writer process takes it on its command line.
inline QString WriterDatabaseArgument(const zav::db::ConnectionParams& p)
{
    if (p.engine == zav::db::Engine::SQLite)
        return p.sqliteFile;
    return QStringLiteral("%1:%2/%3").arg(p.host).arg(p.port > 0 ? p.port : 5432).arg(p.database);
}

// Starts writers 1..count of the concurrent adder at once, writer w with
// the arguments argumentsOf(w) after the database and its number, and waits
// for all of them: the lines each printed. Only what a writer prints counts:
// the log on its standard error holds the engine's own words by design. No
// limit on the time taken: a busy machine only makes it slower.
// together: each writer prints "ready" and waits for a line; once all are
// ready, the line goes to every one at once (UserRuleWrites.cpp).
template <typename Arguments>
std::vector<QStringList> RunWriters(const QString& database, int count, Arguments argumentsOf, bool together = false)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZAV_ADDER_CIPHER_KEY"), kTestCipherKey);
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 1; w <= count; ++w) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QStringLiteral(ZAV_CONCURRENT_ADDER), QStringList{database, QString::number(w)} + argumentsOf(w));
        writers.push_back(std::move(p));
    }
    if (together) {
        for (auto& p : writers) {
            while (!p->canReadLine() && p->waitForReadyRead(-1)) {
            }
            EXPECT_EQ(QString::fromUtf8(p->readLine()).trimmed(), QStringLiteral("ready"));
        }
        // Written at once: QProcess sends only when asked to.
        for (auto& p : writers)
            p->write("go\n");
        for (auto& p : writers) {
            p->waitForBytesWritten(-1);
            p->closeWriteChannel();
        }
    }
    std::vector<QStringList> out;
    for (auto& p : writers) {
        EXPECT_TRUE(p->waitForFinished(-1)) << "a writer did not end";
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
        out.push_back(QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    }
    return out;
}

}  // namespace zavtest
