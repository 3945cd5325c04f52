#pragma once

#include "RegisterBench.h"
#include "platform/mail/Message.h"

#include <QList>

#include <QMap>
#include <QString>

namespace zavbench {

// The corrective-action notice batch's selecting load (the register grid),
// beside the same statement through the engine's own client.
RegisterBench NoticesRegisterBench();

// The batch itself, answer No, against the loopback SMTP server
// (ZAV_TEST_SMTP_PORT, ZAV_TEST_SMTP_MAILDIR of scripts/smtp-test-server.sh),
// beside the mail layer sending the same messages pre-built.
void RegisterNoticeBatchBenchmarks();
void PrintNoticeBatchSummary(const QMap<QString, double>& timesMs, const QMap<QString, double>& counters);

// What the notice batches' floors share: the user's mail settings on the
// loopback server (false, with the benchmark skipped, without one); the
// messages delivered there to addresses holding `token`, read back once;
// and the mail layer sending those pre-built messages again, each of which
// must arrive.
bool UseBenchSmtpServer(benchmark::State& state);
const QList<zav::mail::Message>& PrebuiltNotices(const QString& token);
void SendPrebuiltNotices(benchmark::State& state, const QString& token);
// The messages delivered so far to addresses holding `token`.
qsizetype DeliveredNotices(const QString& token);

// The equipment notice batch (EquipmentNoticesBench.cpp), registered and
// summed up with the corrective-action batch.
void RegisterIMTENoticeBenchmarks();
void PrintIMTENoticeSummary(const QMap<QString, double>& timesMs, const QMap<QString, double>& counters);

}  // namespace zavbench
