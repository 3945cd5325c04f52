// The concurrent adder's tracking notes: each writer keeps one improvement
// request and one incident open, as a details window does, and adds a note
// to each log at a time, stored alternately with the record's save and by
// the tracking log alone. The window shows the log as each save stored it;
// what other writers stored since it last read the record it has not seen.
// Prints "note <register> <line>" for each note stored, "refused <register>
// <line>: <boxes>" for each refusal and "noted <requests> <incidents>" at
// the end.
#include "AdderLines.h"

#include "core/Globals.h"
#include "core/RowAsRead.h"
#include "improvements/ImprovementsRegister.h"
#include "incidents/IncidentSave.h"
#include "platform/ui/ScriptedPrompt.h"

#include <QDate>
#include <QStringList>
#include <array>
#include <functional>

using namespace zav;

namespace {

// A request and an incident as the seeding test stored them.
SIRValues requestShown(const RowAsRead& read)
{
    SIRValues v;
    v.reference = read.value(QStringLiteral("SIRReference")).toString();
    v.raisedOn = QDate(2026, 3, 15);
    v.raisedBy = QStringLiteral("Olga Officer");
    v.details = QStringLiteral("Guard missing");
    v.statusID = 1;
    v.statusName = QStringLiteral("Raised");
    v.riskLevel = QStringLiteral("Low");
    v.tracking = read.value(QStringLiteral("SIRTracking")).toString();
    return v;
}

AIHValues incidentShown(const AIHRowRead& read)
{
    AIHValues v;
    v.reference = read.value(QStringLiteral("IHReference")).toString();
    v.occurredOn = QDate(2026, 3, 15);
    v.reportedOn = QDate(2026, 3, 15);
    v.recordedOn = QDate(2026, 3, 15);
    v.reportedBy = QStringLiteral("Olga Officer");
    v.recordedBy = QStringLiteral("Olga Officer");
    v.details = QStringLiteral("Slip");
    v.statusID = 1;
    v.riskLevel = QStringLiteral("Low");
    v.tracking = read.value(QStringLiteral("IHTracking")).toString();
    return v;
}

}  // namespace

int AddTrackingNotes(int writer, int notes, ui::ScriptedPrompt& prompt)
{
    RowAsRead request = ReadRowAsRead(QStringLiteral("tblZAV_ImprovementsRegister"), QStringLiteral("SIRID"), 1);
    AIHRowRead incident = ReadRowAsRead(QStringLiteral("tblHSE_IncidentsHazardsRegister"), QStringLiteral("IHID"), 1);
    std::array<int, 2> noted{};
    for (int i = 0; i < notes; ++i) {
        const QString line = QStringLiteral("15/03/2026 Writer %1 note %2").arg(writer).arg(i);
        const auto told = [&](const char* name, bool stored, int& count) {
            if (stored) {
                ++count;
                zavtest::say(QStringLiteral("note %1 %2").arg(QLatin1String(name), line));
            } else {
                zavtest::say(QStringLiteral("refused %1 %2: %3").arg(QLatin1String(name), line, zavtest::boxesShown(prompt)));
            }
        };
        // The line typed on top of the log the window shows.
        SIRValues v = requestShown(request);
        v.tracking = line + QStringLiteral("\r\n") + v.tracking;
        told("request",
             i % 2 == 0 ? SaveImprovementRequestRow(1, v, gCurrentUser.UserID, request) == 1
                        : UpdateSIRTracking(1, v.tracking, request),
             noted[0]);
        AIHValues w = incidentShown(incident);
        w.tracking = line + QStringLiteral("\r\n") + w.tracking;
        told("incident", i % 2 == 1 ? SaveAIHItem(1, w, incident) == 1 : UpdateAIHTracking(1, w.tracking, incident),
             noted[1]);
        // A refused save shows the record as stored now.
        if (request.changedMeanwhile)
            request = ReadRowAsRead(QStringLiteral("tblZAV_ImprovementsRegister"), QStringLiteral("SIRID"), 1);
        if (incident.changedMeanwhile)
            incident = ReadRowAsRead(QStringLiteral("tblHSE_IncidentsHazardsRegister"), QStringLiteral("IHID"), 1);
    }
    zavtest::say(QStringLiteral("noted %1 %2").arg(noted[0]).arg(noted[1]));
    return 0;
}
