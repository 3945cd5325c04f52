#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// What throws in a window's handler (no memory, any other fault) reaches the
// one handler every event passes: the user is told in words, never in the
// fault's own text, and the program goes on with what was typed.
TEST(ProgramFaults, AFaultInAHandlerIsToldAndTheProgramGoesOn)
{
    QProcess program;
    program.start(QStringLiteral(ZAV_FAULT_PROGRAM), QStringList());
    ASSERT_TRUE(program.waitForFinished(-1));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit) << out.toStdString();
    ASSERT_EQ(program.exitCode(), 0) << out.toStdString();
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString memory = QStringLiteral(
        "box|Zavora|There was not enough memory for the last step, so it was stopped. Zavora goes on and what you "
        "typed is still in its window: close windows or programs you do not need, or use smaller files, and try "
        "again.");
    const QString other = QStringLiteral(
        "box|Zavora|An unexpected fault stopped the last step. Zavora goes on and what you typed is still in its "
        "window. If it happens again, note what you did and tell your Zavora Administrator.");
    EXPECT_EQ(lines, (QStringList{memory, other, other, QStringLiteral("typed|Typed work goes on"),
                                  QStringLiteral("went on")}));
    EXPECT_FALSE(out.contains(QStringLiteral("tblZAV_X"))) << "the fault's own text stays in the log";
}

}  // namespace
