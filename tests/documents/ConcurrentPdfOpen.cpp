// One of two programs of one computer that open one document handed out as
// PDF only at the same time, as two users of one desk do: it waits until
// the go file exists, opens the document `opens` times (each time making
// the PDF afresh, its own record of made copies being empty) and prints
// "opened <n>" or "refused: <what the user was told>".
//
//   concurrent_pdf_open <shared documents folder> <source file> <opens> <go file>
#include "core/Globals.h"
#include "documents/DocumentFiles.h"
#include "documents/DocumentFilter.h"
#include "platform/ui/ScriptedPrompt.h"
#include "tests/support/GoFile.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <cstdio>

using namespace zav;

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Takes what would go to the desktop to open.
class Opened : public QObject
{
    Q_OBJECT

public:
    int count = 0;

public slots:
    void open(const QUrl&) { ++count; }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        say(QStringLiteral("usage: concurrent_pdf_open <documents folder> <source> <opens> <go file>"));
        return 2;
    }
    gCommonDocumentsPath = args[1];
    gDocTypeIDList = QStringLiteral("3*");
    gCurrentUser.ZAVAccessLevel = kLevelUser;  // handed the PDF or nothing
    ui::ScopedScriptedPrompt prompt;
    Opened opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    if (!zav::test::WaitForGoFile(args[4])) {
        say(QStringLiteral("no go"));
        return 5;
    }
    const int opens = args[3].toInt();
    for (int i = 0; i < opens; ++i) {
        const QString file = MakeLocalDocumentCopy(QStringLiteral("3"), args[2], QStringLiteral("Z000000012"),
                                                   QStringLiteral("PR-12"), QStringLiteral("Audit plan"),
                                                   QStringLiteral(" 0001 A"), QStringLiteral(".rtf"), nullptr);
        if (!file.endsWith(QLatin1String(".pdf"))) {
            QStringList told;
            for (const auto& box : prompt->boxes())
                told << box.text;
            say(QStringLiteral("refused: ") + told.join(QStringLiteral(" / ")).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
            return 0;
        }
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    say(QStringLiteral("opened %1").arg(opened.count));
    return 0;
}

#include "ConcurrentPdfOpen.moc"
