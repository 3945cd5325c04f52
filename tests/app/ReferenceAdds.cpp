// The concurrent adder's records that take the next reference of their
// register as they are stored: improvement requests, incidents, risks and
// activities, each through the register's own save, in two years' series.
// Every 40th record is followed by one with a typed reference that every
// writer types too, so that one of them stores it and the others are
// refused. Prints "<register> <key>" for each record stored,
// "refused <register> <typed reference or -> <boxes>" for each refusal and
// "added <requests> <incidents> <risks> <activities>" at the end.
#include "AdderLines.h"

#include "core/Globals.h"
#include "core/RowAsRead.h"
#include "improvements/ImprovementsRegister.h"
#include "incidents/IncidentSave.h"
#include "platform/ui/ScriptedPrompt.h"
#include "risk/RiskItemSave.h"
#include "surveillance/ADIRegister.h"

#include <QDate>
#include <QStringList>
#include <array>
#include <functional>

using namespace zav;

namespace {

// One register's save of a new record with that reference ("" for the
// next one) raised on that date: the key stored, 0 when refused.
struct Register
{
    const char* name;
    std::function<int(const QString& reference, const QDate& raised, int i)> add;
};

int addRequest(const QString& reference, const QDate& raised, int i)
{
    SIRValues v;
    v.reference = reference;
    v.raisedOn = raised;
    v.raisedBy = gCurrentUser.UserName;
    v.details = QStringLiteral("Request %1").arg(i);
    v.statusID = 1;
    v.statusName = QStringLiteral("Raised");
    v.riskLevel = QStringLiteral("Low");
    RowAsRead unread;
    return SaveImprovementRequestRow(0, v, gCurrentUser.UserID, unread);
}

int addIncident(const QString& reference, const QDate& raised, int i)
{
    AIHValues v;
    v.reference = reference;
    v.occurredOn = raised;
    v.reportedOn = raised;
    v.recordedOn = raised;
    v.reportedBy = gCurrentUser.UserName;
    v.recordedBy = gCurrentUser.UserName;
    v.details = QStringLiteral("Incident %1").arg(i);
    v.statusID = 1;
    v.riskLevel = QStringLiteral("Low");
    AIHRowRead unread;
    return SaveAIHItem(0, v, unread);
}

int addRisk(const QString& reference, const QDate& raised, int i)
{
    RiskValues v;
    v.reference = reference;
    v.raisedOn = raised;
    v.raisedBy = gCurrentUser.UserName;
    v.details = QStringLiteral("Risk %1").arg(i);
    v.typeID = 1;
    v.statusID = 1;
    v.status = QStringLiteral("Identified");
    v.residual = QStringLiteral("Minor");
    RowAsRead unread;
    return SaveRiskOpportunityRow(0, v, gCurrentUser, unread).roItemID;
}

int addActivity(const QString& reference, const QDate& raised, int i)
{
    ADIValues v;
    v.reference = reference;
    v.typeID = 1;
    v.scope = QStringLiteral("Activity %1").arg(i);
    v.plannedStart = raised;
    v.plannedEnd = raised.addDays(1);
    RowAsRead unread;
    return SaveADIRow(0, v, unread);
}

}  // namespace

int AddReferencedRecords(int writer, int records, ui::ScriptedPrompt& prompt)
{
    const std::array<Register, 4> registers{{{"request", addRequest},
                                             {"incident", addIncident},
                                             {"risk", addRisk},
                                             {"activity", addActivity}}};
    std::array<int, 4> added{};
    for (int i = 0; i < records; ++i) {
        // Two years, so two series of each register at once.
        const QDate raised(i % 2 == 0 ? 2024 : 2025, 3, 1 + writer);
        for (size_t r = 0; r < registers.size(); ++r) {
            const QString name = QLatin1String(registers[r].name);
            const auto store = [&](const QString& reference) {
                const int key = registers[r].add(reference, raised, i);
                if (key <= 0) {
                    zavtest::say(QStringLiteral("refused %1 %2 %3")
                                .arg(name, reference.isEmpty() ? QStringLiteral("-") : reference, zavtest::boxesShown(prompt)));
                    return;
                }
                ++added[r];
                zavtest::say(QStringLiteral("%1 %2").arg(name).arg(key));
            };
            store(QString());
            if (i % 40 == 7)
                store(QStringLiteral("TYPED-%1").arg(i));
        }
    }
    zavtest::say(QStringLiteral("added %1 %2 %3 %4").arg(added[0]).arg(added[1]).arg(added[2]).arg(added[3]));
    return 0;
}
