#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class QToolButton;

namespace zav {

// The About box: the version, What's New and the system's details.
class frmZAVAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmZAVAbout(QWidget* parent = nullptr);

    // Shows the system's details, or says that they are unavailable.
    void StartSysInfo();
    void cmdWhatsNew_Click();

private:
    QLabel* lblVersion_ = nullptr;
};

// What's New: the releases with notes, one pane per release, saved to a file.
class frmHOJWhatsNew : public QDialog
{
    Q_OBJECT

public:
    explicit frmHOJWhatsNew(QWidget* parent = nullptr);

    void lstBuildNotes_Click(int row);
    // Saves the visible pane as RTF or plain text where the user says.
    void cmdSaveToDisk_Click();
    // The lower-numbered visible pane, -1 when none is.
    int visiblePane() const;

private:
    QListWidget* lstBuildNotes_ = nullptr;
    std::array<QTextBrowser*, 2> rtbWhatsNew_{};
};

// The system's details (System Info...).
class frmZAVSystemInfo : public QDialog
{
    Q_OBJECT

public:
    explicit frmZAVSystemInfo(QWidget* parent = nullptr);
    QString text() const;

private:
    QPlainTextEdit* txtSystemInfo_ = nullptr;
};

}  // namespace zav
