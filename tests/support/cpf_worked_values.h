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

// Monthly contributions worked by hand from the published 2014 rate tables
// (shared/reference/cpf-2014.md), one month's ordinary and additional wages each: every scheme
// (citizens and PRs from the 3rd year, PRs in the 1st and 2nd year on graduated (G/G) and on
// full employer (F/G) rates) and age band, the three wage bands ($50-$500 employer only, $500
// to $750 with the employee's phase-in part, $750 and above), the $5,000 ordinary wage
// ceiling, bonuses, and the rounding edges where a product ends in ...49995 or ...99995 (the
// total is rounded once, to the nearest dollar; the employee's share drops its cents).
struct CpfHandWorkedCase {
    const char* Name;
    const char* FundLevy;  // "CLASS1", "PR" (G/G), "PR_ER" (F/G)
    int PrYear;            // 1, 2, 3 for permanent residents; 0 for citizens
    int AgeBand;           // 1 50 and below, 2 above 50 to 55, 3 to 60, 4 to 65, 5 above 65
    const char* Ow;        // ordinary wages of the month
    const char* Aw;        // additional wages (a bonus) of the month
    int Employee;          // the employee's share, a positive figure here
    int Employer;
};

inline const CpfHandWorkedCase HandWorkedCpfCases2014[] = {
    // Citizens. 50 and below: 16% employer, 20% employee, 0.6 x (TW - 500) below $750.
    {"citizen <=50, TW 50.00: nothing", "CLASS1", 0, 1, "50.00", "0", 0, 0},
    {"citizen <=50, TW 50.01: 16% = 8.0016", "CLASS1", 0, 1, "50.01", "0", 0, 8},
    {"citizen <=50, TW 500: 16% = 80", "CLASS1", 0, 1, "500.00", "0", 0, 80},
    {"citizen <=50, TW 501.67: 80.2672 + 1.002", "CLASS1", 0, 1, "501.67", "0", 1, 80},
    {"citizen <=50, TW 749.99: 119.9984 + 149.994", "CLASS1", 0, 1, "749.99", "0", 149, 121},
    {"citizen <=50, TW 750: 36% = 270", "CLASS1", 0, 1, "750.00", "0", 150, 120},
    {"citizen <=50, OW 10,000: capped at 5,000", "CLASS1", 0, 1, "10000", "0", 1000, 800},
    {"citizen <=50, OW 6,000 + bonus 4,000: 36% of 9,000", "CLASS1", 0, 1, "6000", "4000", 1800,
     1440},
    // Above 50 to 55: 14%, 18.5%, 0.555.
    {"citizen 50-55, TW 870.27: 160.99995 stays below 161", "CLASS1", 0, 2, "870.27", "0", 160,
     123},
    {"citizen 50-55, TW 600: 84 + 55.5 = 139.5", "CLASS1", 0, 2, "600", "0", 55, 85},
    {"citizen 50-55, OW 5,000: 32.5%", "CLASS1", 0, 2, "5000", "0", 925, 700},
    // Above 55 to 60: 10.5%, 13%, 0.39.
    {"citizen 55-60, TW 1,000: 23.5%", "CLASS1", 0, 3, "1000", "0", 130, 105},
    {"citizen 55-60, TW 400: 10.5% = 42", "CLASS1", 0, 3, "400", "0", 0, 42},
    // Above 60 to 65: 7%, 7.5%, 0.225.
    {"citizen 60-65, TW 700: 49 + 45", "CLASS1", 0, 4, "700", "0", 45, 49},
    {"citizen 60-65, OW 5,200 + bonus 1,000: 14.5% of 6,000", "CLASS1", 0, 4, "5200", "1000", 450,
     420},
    // Above 65: 6.5%, 5%, 0.15.
    {"citizen >65, TW 69.23: 4.49995 rounds to 4", "CLASS1", 0, 5, "69.23", "0", 0, 4},
    {"citizen >65, TW 749.99: 48.74935 + 37.4985", "CLASS1", 0, 5, "749.99", "0", 37, 49},
    {"citizen >65, TW 3,000: 11.5%", "CLASS1", 0, 5, "3000", "0", 150, 195},
    // Permanent residents from the 3rd year: the citizens' rates.
    {"PR 3rd year <=50, TW 2,345.67: 844.4412, employee 469.134", "PR", 3, 1, "2345.67", "0", 469,
     375},
    // PR 1st year, G/G: employer 4% (3.5% above 60), employee 5%, 0.15 x (TW - 500).
    {"PR1 G/G <=50, TW 1,000: 9%", "PR", 1, 1, "1000", "0", 50, 40},
    {"PR1 G/G <=50, TW 600: 24 + 15", "PR", 1, 1, "600", "0", 15, 24},
    {"PR1 G/G 50-55, TW 2,000: 9%", "PR", 1, 2, "2000", "0", 100, 80},
    {"PR1 G/G 55-60, TW 450: 4% = 18", "PR", 1, 3, "450", "0", 0, 18},
    {"PR1 G/G 60-65, TW 128.57: 4.49995 rounds to 4", "PR", 1, 4, "128.57", "0", 0, 4},
    {"PR1 G/G 60-65, TW 3,000: 8.5%", "PR", 1, 4, "3000", "0", 150, 105},
    {"PR1 G/G >65, TW 700: 24.5 + 30 = 54.5", "PR", 1, 5, "700", "0", 30, 25},
    {"PR1 G/G >65, OW 8,000: capped at 5,000", "PR", 1, 5, "8000", "0", 250, 175},
    // PR 1st year, F/G: the full employer rate of the age band, employee 5%.
    {"PR1 F/G <=50, TW 1,000: 16% + 5%", "PR_ER", 1, 1, "1000", "0", 50, 160},
    {"PR1 F/G 55-60, TW 2,500: 15.5% = 387.5", "PR_ER", 1, 3, "2500", "0", 125, 263},
    {"PR1 F/G >65, TW 650: 42.25 + 22.5", "PR_ER", 1, 5, "650", "0", 22, 43},
    // PR 2nd year, G/G: employer 9, 9, 6, 3.5, 3.5%; employee 15, 15, 12.5, 7.5, 5%.
    {"PR2 G/G <=50, TW 1,000: 24%", "PR", 2, 1, "1000", "0", 150, 90},
    {"PR2 G/G 50-55, TW 740: 66.6 + 0.45 x 240", "PR", 2, 2, "740", "0", 108, 67},
    {"PR2 G/G 55-60, TW 2,000: 18.5%", "PR", 2, 3, "2000", "0", 250, 120},
    {"PR2 G/G 60-65, TW 1,500: 11%, employee 112.50", "PR", 2, 4, "1500", "0", 112, 53},
    {"PR2 G/G >65, TW 480: 3.5% = 16.8", "PR", 2, 5, "480", "0", 0, 17},
    // PR 2nd year, F/G: the full employer rate, the 2nd year's employee rates.
    {"PR2 F/G 50-55, TW 1,234.56: 29% = 358.0224", "PR_ER", 2, 2, "1234.56", "0", 185, 173},
    {"PR2 F/G 60-65, OW 5,000 + bonus 2,000: 14.5% of 7,000", "PR_ER", 2, 4, "5000", "2000", 525,
     490},
    {"PR2 F/G >65, TW 520: 33.8 + 0.15 x 20", "PR_ER", 2, 5, "520", "0", 3, 34},
};

}  // namespace ye::test
