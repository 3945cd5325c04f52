#pragma once

#include <QApplication>

#include <exception>

// The program's application object. Every event of every window passes its
// notify(), which is where a fault that escapes a window's handler ends up:
// a step that ran out of memory or threw for any other reason. The step is
// dropped, the user is told in words once the event is over, and the program
// goes on with its windows (and what was typed in them) as they were.
namespace zav {

class ProgramApplication : public QApplication
{
public:
    ProgramApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// What the user reads of a fault: no memory, or anything else; never the
// fault's own text, which goes to the log.
QString FaultText(const std::exception_ptr& fault);

// Tells the user of a fault, after the event being handled (one box for a
// burst of them). Also for faults caught outside any event, at start-up.
void ReportFault(const std::exception_ptr& fault);

// Tells the user, there and then, that the program could not start for a
// fault that escaped the start-up; the caller then ends the program.
void TellStartFault(const std::exception_ptr& fault);

}  // namespace zav
