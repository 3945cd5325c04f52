/*
 * Intercepts the opening of an empty pick-list and shows a message saying where its entries are
 * set up. A DataCombo is watched by an event filter object that also maintains its tool tip, while
 * a DataDropDown gets an open guard. Both end in ExplainEmptyList, which may open the
 * configuration page and then refill the list.
 */
#include "lists/EmptyListGuide.h"

#include "core/Globals.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/Prompt.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace zav {

namespace {

class Guide : public QObject
{
public:
    // The list is the parent, so it deletes this object and the reference lasts as long as it is
    // needed. Emptiness can change with each refill, hence the model signals that renew the tip.
    Guide(ui::DataCombo& list, EmptyListGuide guide) : QObject(&list), list_(list), guide_(std::move(guide))
    {
        list.installEventFilter(this);
        updateTip();
        connect(list.model(), &QAbstractItemModel::modelReset, this, [this] { updateTip(); });
        connect(list.model(), &QAbstractItemModel::rowsInserted, this, [this] { updateTip(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true swallows the event, so the empty list does not open behind the box; a
        // disabled or filled list gets its events as usual.
        if (watched != &list_ || !list_.isEnabled() || !opens(event) || !IsListEmpty(list_))
            return QObject::eventFilter(watched, event);
        explain();
        return true;
    }

private:
    // Up and Down count only together with Alt; pressed alone they pass through to the list.
    static bool opens(QEvent* event)
    {
        if (event->type() == QEvent::MouseButtonPress)
            return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        return key->key() == Qt::Key_F4 || key->key() == Qt::Key_Space ||
               ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && (key->modifiers() & Qt::AltModifier));
    }

    void explain()
    {
        ExplainEmptyList(guide_);
        updateTip();
    }

    void updateTip()
    {
        list_.setToolTip(IsListEmpty(list_) ? QStringLiteral("Set up in %1").arg(guide_.where) : QString());
    }

    ui::DataCombo& list_;
    EmptyListGuide guide_;
};

}  // namespace

void ExplainEmptyList(const EmptyListGuide& guide)
{
    const int level = gCurrentUser.ZAVAccessLevel;
    // Without an open callback even an Officer gets the plain OK box, as there is no page to
    // offer.
    const bool offer = guide.open && level >= kLevelOfficer;
    const ui::Answer answer = ui::msgBox(EmptyListMessage(guide, level), offer ? ui::Buttons::YesNo : ui::Buttons::OKOnly,
                                         offer ? ui::Icon::Question : ui::Icon::Information, guide.title);
    if (!offer || answer != ui::Answer::Yes)
        return;
    // The refill relies on open() returning only after the page is closed; run earlier, it would
    // miss the new entries.
    guide.open();
    if (guide.refill)
        guide.refill();
}

bool IsListEmpty(const ui::DataCombo& list)
{
    for (int row = 0; row < list.rowCount(); ++row)
        if (list.idOfRow(row) > 0)
            return false;
    return true;
}

QString EmptyListMessage(const EmptyListGuide& guide, int accessLevel)
{
    QString text = QStringLiteral("There are no %1 yet. They are set up in %2.").arg(guide.what, guide.where);
    if (guide.open && accessLevel >= kLevelOfficer)
        text += QStringLiteral("\r\n\r\nDo you want to set them up now?");
    else
        text += QStringLiteral("\r\n\r\nPlease ask an Officer or Administrator to set them up.");
    return text;
}

void GuideEmptyList(ui::DataCombo& list, EmptyListGuide guide)
{
    new Guide(list, std::move(guide));
}

bool IsListEmpty(const ui::DataDropDown& list)
{
    const int column = list.dataColumn();
    // One cell with more than blanks in the data column is enough to count the list as filled.
    for (int row = 0; row < list.rowCount(); ++row)
        if (!list.model()->cell(row, column).trimmed().isEmpty())
            return false;
    return true;
}

void GuideEmptyList(ui::DataDropDown& list, EmptyListGuide guide)
{
    list.setOpenGuard([&list, guide = std::move(guide)] {
        if (!IsListEmpty(list))
            return false;
        ExplainEmptyList(guide);
        // A list filled from the page opens at the next click.
        return true;
    });
}

}  // namespace zav
