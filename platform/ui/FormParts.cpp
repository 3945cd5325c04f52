/*
 * Builds the shared pieces of a details dialog: captions, window frame, button bar, first header
 * rows and the final stacking. Widgets and layouts are made without a parent and get one when they
 * are placed in the dialog's layout, so a bar from makeDetailsButtonBar() has to be handed on to
 * stackDetailsDialog().
 */
#include "platform/ui/FormParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zav::ui {

// The holder comes back without a parent and belongs to the caller until a layout takes it. The
// stretch at the end keeps the mark close to the text when the cell is wide.
QWidget* caption(const QString& text, bool required)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(new QLabel(text));
    if (required)
        row->addWidget(requiredMark());
    row->addStretch(1);
    return holder;
}

void setUpDetailsDialog(QWidget* dialog, const char* formName, const QString& title)
{
    dialog->setObjectName(QLatin1String(formName));
    // CustomizeWindowHint switches off the default title bar, so only the parts listed here
    // appear.
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(title);
}

DetailsButtonBar makeDetailsButtonBar(QWidget* dialog, const std::function<void()>& save,
                                      const std::function<void()>& close, const std::function<void()>& help)
{
    DetailsButtonBar bar;
    bar.help = named<QPushButton>("cmdHelp");
    bar.help->setIcon(dialog->style()->standardIcon(QStyle::SP_DialogHelpButton));
    bar.save = named<QPushButton>("cmdSave", QStringLiteral("&Save"));
    bar.close = named<QPushButton>("cmdClose", QStringLiteral("&Close"));
    const std::pair<QPushButton*, const std::function<void()>*> handlers[] = {
        {bar.help, &help}, {bar.save, &save}, {bar.close, &close}};
    for (const auto& [button, handler] : handlers) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them.
        button->setAutoDefault(false);
        button->setDefault(false);
        // An empty handler leaves its button without an action. With the dialog as context, the
        // connection ends when the dialog is destroyed.
        if (*handler)
            QObject::connect(button, &QPushButton::clicked, dialog, *handler);
    }
    bar.layout = new QHBoxLayout;
    bar.layout->addWidget(bar.help);
    bar.layout->addStretch(1);
    bar.layout->addWidget(bar.save);
    bar.layout->addWidget(bar.close);
    return bar;
}

void placeReferenceAndRaisedRows(QGridLayout* grid, QWidget* reference, QWidget* hint, QWidget* raisedBy,
                                 QWidget* raisedByCopy, QWidget* raisedOn)
{
    grid->addWidget(new QLabel(QStringLiteral("Identifier:")), 0, 0);
    grid->addWidget(reference, 0, 2);
    // The hint spans columns 3 to 5, which "on", its mark and the date fill in the row below.
    grid->addWidget(hint, 0, 3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Raised By:")), 1, 0);
    grid->addWidget(requiredMark(), 1, 1);
    grid->addWidget(raisedBy, 1, 2);
    grid->addWidget(raisedByCopy, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("on")), 1, 3);
    grid->addWidget(requiredMark(), 1, 4);
    grid->addWidget(raisedOn, 1, 5, Qt::AlignLeft);
}

void takesNoEnter(std::initializer_list<QPushButton*> buttons)
{
    for (QPushButton* button : buttons) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void stackDetailsDialog(QWidget* dialog, QWidget* header, QWidget* tabs, const DetailsButtonBar& bar)
{
    // Constructing the layout on the dialog installs it, so the dialog must not have a layout yet.
    // The tabs alone have a stretch and take the spare height.
    auto* root = new QVBoxLayout(dialog);
    root->addWidget(header);
    root->addWidget(tabs, 1);
    root->addLayout(bar.layout);
}

// For a header that is itself a layout: it must have no parent yet, as the root layout takes it
// over.
void stackDetailsDialog(QWidget* dialog, QLayout* header, QWidget* tabs, const DetailsButtonBar& bar)
{
    auto* root = new QVBoxLayout(dialog);
    root->addLayout(header);
    root->addWidget(tabs, 1);
    root->addLayout(bar.layout);
}

}  // namespace zav::ui
