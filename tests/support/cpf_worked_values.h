#pragma once
// Worked CPF values published with the 2014 contribution rates (shared/reference/cpf-2014.md):
// one table that every CPF calculator of the program is checked against.

namespace ye::test {

struct CpfWorkedValue {
    const char* Name;
    const char* RateKey;  // "S" citizens and third-year PRs, "PR1"/"PR2" graduated PR rates
    double Age;           // at the month's end; picks the age band
    const char* Wage;     // total wages of the month
    int Total;            // dollars
    int Employee;         // the employee's share, a positive figure here
    int Employer;
};

inline const CpfWorkedValue PublishedCpfWorkedValues2014[] = {
    // Age 50 and below.
    {"TW 50.00: nothing", "S", 30, "50.00", 0, 0, 0},
    {"TW 50.01: employer only", "S", 30, "50.01", 8, 0, 8},
    {"TW 500.00: employer 16%", "S", 30, "500.00", 80, 0, 80},
    {"TW 501.66: employee part under a dollar", "S", 30, "501.66", 81, 0, 81},
    {"TW 501.67: employee part a dollar", "S", 30, "501.67", 81, 1, 80},
    {"TW 749.99: graduated", "S", 30, "749.99", 270, 149, 121},
    {"TW 750.00: full rates", "S", 30, "750.00", 270, 150, 120},
    {"TW 750.01", "S", 30, "750.01", 270, 150, 120},
    {"TW 5,000", "S", 30, "5000.00", 1800, 1000, 800},
    // 50 cents count as a dollar; the employee's share drops its cents.
    {"total 400.50", "S", 30, "1112.50", 401, 222, 179},
    // The older age bands at full rates, in the phase-in band and employer-only.
    {"above 50 to 55, TW 5,000", "S", 52, "5000.00", 1625, 925, 700},
    {"above 50 to 55, TW 1,000", "S", 52, "1000.00", 325, 185, 140},
    {"above 50 to 55, TW 600", "S", 52, "600.00", 140, 55, 85},
    {"above 50 to 55, TW 400", "S", 52, "400.00", 56, 0, 56},
    {"above 55 to 60, TW 5,000", "S", 58, "5000.00", 1175, 650, 525},
    {"above 55 to 60, TW 600: 0.39 x 100", "S", 58, "600.00", 102, 39, 63},
    {"above 60 to 65, TW 5,000", "S", 62, "5000.00", 725, 375, 350},
    {"above 60 to 65, TW 1,000", "S", 62, "1000.00", 145, 75, 70},
    {"above 60 to 65, TW 700", "S", 62, "700.00", 94, 45, 49},
    {"above 65, TW 5,000", "S", 70, "5000.00", 575, 250, 325},
    {"above 65, TW 1,000", "S", 70, "1000.00", 115, 50, 65},
    {"above 65, TW 749.99", "S", 70, "749.99", 86, 37, 49},
    {"above 65, TW 400: employer 6.5%", "S", 70, "400.00", 26, 0, 26},
    // Permanent residents, graduated employer and employee rates.
    {"PR year 1, TW 1,000", "PR1", 30, "1000.00", 90, 50, 40},
    {"PR year 1, TW 750: 67.50 rounds up", "PR1", 30, "750.00", 68, 37, 31},
    {"PR year 1, TW 600", "PR1", 30, "600.00", 39, 15, 24},
    {"PR year 1, TW 400: employer 4%", "PR1", 30, "400.00", 16, 0, 16},
    {"PR year 2, TW 1,000", "PR2", 30, "1000.00", 240, 150, 90},
    {"PR year 2, TW 600: 0.45 x 100", "PR2", 30, "600.00", 99, 45, 54},
};

}  // namespace ye::test
