#pragma once

#include <QString>

namespace zav {

// The register grid's filter record; its own criteria join with its loader.
struct DocumentFilter
{
    int LocationID = 0;  // office location id
    QString ProjectNo;   // job number
};

extern DocumentFilter gDocumentFilter;

}  // namespace zav
