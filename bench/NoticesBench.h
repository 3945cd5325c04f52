#pragma once

#include "RegisterBench.h"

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

}  // namespace zavbench
