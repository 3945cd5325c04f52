#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace zavtest {

// A throwaway home for one test: HOME and the XDG folders point into it, so
// nothing a test writes reaches the user's own folders.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const;
    QString dataHome() const;    // $XDG_DATA_HOME
    QString configHome() const;  // $XDG_CONFIG_HOME

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// The home of the running test (set up around every test by the test main).
TempHome& currentHome();

}  // namespace zavtest
