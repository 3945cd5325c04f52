#pragma once

#include <QString>

namespace zav {

// The register grid's filter record; its own criteria join with its loader.
struct HSEFilter
{
    int LocationID = 0;  // office location id
    QString ProjectNo;   // job number
};

extern HSEFilter gHSEFilter;

}  // namespace zav
