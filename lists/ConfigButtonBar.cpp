/*
 * Gives a configuration dialog its window frame and its row of buttons, and ties Save and Cancel
 * to the state of the tabs. The bar is made first, with a layout that has no parent yet;
 * LayOutConfigDialog then puts it under the tabs and hands the same save and cancel handlers to a
 * new ConfigTabState.
 */
#include "lists/ConfigButtonBar.h"

#include "core/AccessRights.h"
#include "lists/ConfigState.h"
#include "lists/frmZAVConfigCommon.h"

#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zav {


void SetUpConfigDialogFrame(QDialog& dialog)
{
    // CustomizeWindowHint switches off the default title bar hints, so just the ones named here
    // apply and there is no minimise or maximise button.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
    dialog.setFont(QFont(QStringLiteral("Tahoma"), 9));
}

ConfigButtonBar MakeConfigButtonBar(QWidget* dialog, const ConfigButtonHandlers& handlers)
{
    using config_detail::twips;
    const auto button = [dialog](const char* name, const QString& text, const std::function<void()>& handler) {
        auto* b = config_detail::named<QPushButton>(name, text);
        // Without this, Enter pressed in a field of the dialog could click one of the buttons.
        b->setAutoDefault(false);
        b->setDefault(false);
        // An empty std::function throws when called, so a button without a handler stays
        // unconnected.
        if (handler)
            QObject::connect(b, &QPushButton::clicked, dialog, handler);
        return b;
    };
    ConfigButtonBar bar;
    bar.help = button("cmdHelp", QString(), handlers.help);
    bar.help->setIcon(dialog->style()->standardIcon(QStyle::SP_DialogHelpButton));
    bar.help->setToolTip(QStringLiteral("Help on NRV setup "));
    bar.help->setFixedSize(twips(dialog, 450), twips(dialog, 450));
    bar.cancel = button("cmdCancel", QStringLiteral("Ca&ncel"), handlers.cancel);
    bar.save = button("cmdSave", QStringLiteral("&Save"), handlers.save);
    bar.close = button("cmdClose", QStringLiteral("&Close"), handlers.close);
    for (QPushButton* b : {bar.cancel, bar.save, bar.close})
        b->setFixedSize(twips(dialog, 855), twips(dialog, 375));
    bar.cancel->setEnabled(false);
    bar.save->setEnabled(false);

    bar.layout = new QHBoxLayout;
    bar.layout->addWidget(bar.help);
    bar.layout->addStretch(1);
    bar.layout->addWidget(bar.cancel);
    bar.layout->addWidget(bar.save);
    bar.layout->addWidget(bar.close);
    return bar;
}

ConfigTabState* LayOutConfigDialog(QDialog& dialog, QTabWidget* tabs, const ConfigButtonBar& bar,
                                   const ConfigButtonHandlers& handlers)
{
    auto* root = new QVBoxLayout(&dialog);
    root->addWidget(tabs, 1);
    // The dialog's layout takes ownership of the bar's layout here, and the buttons become
    // children of the dialog.
    root->addLayout(bar.layout);
    auto* state = new ConfigTabState(bar.save, bar.cancel, &dialog);
    state->setActions(handlers.save, handlers.cancel);
    state->setTabs(tabs);
    return state;
}

}  // namespace zav
