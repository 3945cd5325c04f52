#pragma once

#include <QString>

// The filter records of the surveillance plan and of its findings.
namespace zav {

struct ADIFilter
{
    int LocationID = 0;  // office location id
    QString ProjectNo;   // job number
};

struct ADIFindingsFilter
{
    int LocationID = 0;
    QString ProjectNo;
};

extern ADIFilter gADIFilter;
extern ADIFindingsFilter gADIFindingsFilter;

}  // namespace zav
