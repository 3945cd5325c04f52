// Sends one message with a file attached through plain SMTP on loopback and
// prints the process's peak memory before and after it, in kB:
//   <peak before> <peak after> <result>
// A small message with a small file goes first, so that what every send
// loads once (libcurl, the MIME types) is in the figure before. The large
// one then goes under a memory limit: the data the process holds may grow
// by 48 MiB at most, less than the file takes once, let alone encoded.
// usage: mail_large_send <port> <file> <subject>
#include "platform/mail/Mailer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace zm = zav::mail;

namespace {

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The data segment the process now holds (VmData), in kB.
qint64 dataKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmData:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: mail_large_send <port> <file> <subject>\n");
        return 2;
    }
    zm::SmtpSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = args.at(1).toInt();
    settings.security = zm::Security::None;
    settings.senderAddress = QStringLiteral("sender@zavora.test");

    QTemporaryDir scratch;
    const QString small = scratch.filePath(QStringLiteral("small.bin"));
    QFile f(small);
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(1000, 's')) != 1000)
        return 2;
    f.close();
    zm::Message message;
    message.addTo(QStringLiteral("to@zavora.test"));
    message.subject = QStringLiteral("Warm-up ") + args.at(3);
    message.setTextBody(QStringLiteral("A small one first."));
    message.addAttachment(small);
    const zm::Result warm = zm::send(message, settings);
    if (!warm.isSent()) {
        std::printf("0 0 %s\n", qPrintable(zm::describe(warm).simplified()));
        return 1;
    }

    const qint64 data = dataKb();
    if (data <= 0)
        return 2;
    const rlim_t limit = rlim_t(data) * 1024 + rlim_t(48) * 1024 * 1024;
    const rlimit bound{limit, limit};
    if (setrlimit(RLIMIT_DATA, &bound) != 0)
        return 2;

    const long before = peakKb();
    message.subject = args.at(3);
    message.attachments = {zm::Attachment::fromFile(args.at(2))};
    const zm::Result sent = zm::send(message, settings);
    std::printf("%ld %ld %s\n", before, peakKb(), qPrintable(zm::describe(sent).simplified()));
    return sent.isSent() ? 0 : 1;
}
