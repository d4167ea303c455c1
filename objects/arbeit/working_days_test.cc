#include "objects/arbeit/working_days.h"

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/local_clock.h"
#include "objects/arbeit/holidays.h"

namespace vel {
namespace {

namespace chr = std::chrono;

// "Now" for the test clock; each thread has its own.
thread_local TLocalTime fixed_now{2024, 5, 15, 9, 30};
TLocalTime FixedClock() { return fixed_now; }

// Installs the fixed clock for one test and restores the previous one.
class ArbeitstageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetLocalClock(&FixedClock);
    fixed_now = {2024, 5, 15, 9, 30};
  }
  void TearDown() override { SetLocalClock(previous_); }

  static void SetNow(int year, int month, int day, int hour, int minute = 0) {
    fixed_now = {year, month, day, hour, minute};
  }

 private:
  TLocalClock previous_ = nullptr;
};

// A plain model of the count, built on the standard calendar and an Easter
// date by a different algorithm, for comparison over many years.
chr::sys_days ModelEaster(int year) {
  const int a = year % 19, b = year / 100, c = year % 100;
  const int h = (19 * a + b - b / 4 - (b - (b + 8) / 25 + 1) / 3 + 15) % 30;
  const int l = (32 + 2 * (b % 4) + 2 * (c / 4) - h - c % 4) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const unsigned month = (h + l - 7 * m + 114) / 31;
  const unsigned day = (h + l - 7 * m + 114) % 31 + 1;
  return chr::year{year} / chr::month{month} / chr::day{day};
}

std::set<chr::sys_days> ModelHolidays(int year, int bits) {
  const chr::year y{year};
  const chr::sys_days easter = ModelEaster(year);
  std::set<chr::sys_days> days = {
      y / 1 / 1,  easter - chr::days{2}, easter + chr::days{1}, y / 5 / 1,
      easter + chr::days{50}, y / 10 / 3, y / 12 / 25, y / 12 / 26};
  if (bits & 1) days.insert(y / 1 / 6);
  if (bits & 2) days.insert(easter + chr::days{39});
  if (bits & 4) days.insert(easter + chr::days{60});
  if (bits & 8) days.insert(y / 8 / 8);
  if (bits & 16) days.insert(y / 8 / 15);
  if (bits & 32) days.insert(y / 10 / 31);
  if (bits & 64) days.insert(y / 11 / 1);
  if (bits & 128) days.insert(y / 11 / 2);
  if (bits & 256) {
    // The Sunday before the first Sunday of Advent lies between 20 and 26
    // November; the day is the Wednesday before it.
    chr::sys_days sunday = y / 11 / 20;
    while (chr::weekday{sunday} != chr::Sunday) sunday += chr::days{1};
    days.insert(sunday - chr::days{4});
  }
  if (bits & 512) days.insert(y / 12 / 24);
  if (bits & 1024) days.insert(y / 12 / 31);
  return days;
}

int ModelMonth(int year, int month, bool saturdays, int bits, int first_day) {
  const std::set<chr::sys_days> holidays = ModelHolidays(year, bits);
  const chr::year_month ym{chr::year{year}, chr::month{unsigned(month)}};
  const unsigned last = unsigned((ym / chr::last).day());
  int count = 0;
  for (unsigned d = unsigned(first_day); d <= last; ++d) {
    const chr::sys_days day = ym / chr::day{d};
    const chr::weekday weekday{day};
    if (weekday == chr::Sunday) continue;
    if (weekday == chr::Saturday && !saturdays) continue;
    if (holidays.count(day)) continue;
    ++count;
  }
  return count;
}

struct FigureCase {
  int year, period, saturdays, holidays, expected;
};

TEST_F(ArbeitstageTest, KnownFigures) {
  const FigureCase cases[] = {
      {2024, 0, 0, 0, 254},   {2024, 0, 0, 2047, 245}, {2024, 0, 1, 0, 306},
      {2024, 12, 0, 0, 20},   {2024, 12, 0, 1536, 18}, {2024, 12, 0, 512, 19},
      {2024, 12, 0, 1024, 19},
      // May 2024: 23 weekdays less 1 May, Ascension (9th), Whit Monday (20th)
      // and Corpus Christi (30th) as selected.
      {2024, 5, 0, 0, 21},    {2024, 5, 0, 2, 20},     {2024, 5, 0, 6, 19},
      // 3 October 2021 was a Sunday, 25 and 26 December 2021 a Saturday and
      // a Sunday: they take nothing away.
      {2021, 10, 0, 0, 21},   {2021, 12, 0, 0, 23},
      // With Saturdays, 25 December 2021 does take a day.
      {2021, 12, 1, 0, 26},
      // Quarters of 2024: January 22 + February 21 + March 20 (Good Friday);
      // October 22 (3 October) + November 21 + December 20.
      {2024, 41, 0, 0, 63},   {2024, 44, 0, 0, 63},
  };
  for (const FigureCase& c : cases) {
    EXPECT_EQ(Arbeitstage(c.year, c.period, c.saturdays, c.holidays),
              c.expected)
        << c.year << " period " << c.period << " sat " << c.saturdays
        << " bits " << c.holidays;
  }
}

TEST_F(ArbeitstageTest, UndefinedPeriodsAndUnusableYearsGiveMinusOne) {
  for (int period : {13, 40, 45, 100, 113, -1, 14, 39, 99, 1000,
                     INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(Arbeitstage(2024, period, 0, 0), kArbeitInvalidParameters)
        << period;
  }
  for (int year : {0, -1, -2024, 10000, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(Arbeitstage(year, 0, 0, 0), kArbeitInvalidParameters) << year;
    EXPECT_EQ(Arbeitstage(year, 105, 0, 0), kArbeitInvalidParameters) << year;
  }
  EXPECT_GT(Arbeitstage(kFirstYear, 0, 0, 0), 0);
  EXPECT_GT(Arbeitstage(kLastYear, 0, 0, 0), 0);
}

TEST_F(ArbeitstageTest, QuartersAndYearAreSumsOfTheirMonths) {
  for (int year : {1583, 1900, 2000, 2023, 2024, 2038, 9999}) {
    for (int bits : {0, 1, 0x155, 2047}) {
      for (int saturdays : {0, 1}) {
        int year_sum = 0;
        for (int quarter = 0; quarter < 4; ++quarter) {
          int sum = 0;
          for (int m = 1; m <= 3; ++m) {
            sum += Arbeitstage(year, quarter * 3 + m, saturdays, bits);
          }
          ASSERT_EQ(Arbeitstage(year, 41 + quarter, saturdays, bits), sum)
              << year << " q" << quarter + 1;
          year_sum += sum;
        }
        ASSERT_EQ(Arbeitstage(year, 0, saturdays, bits), year_sum) << year;
      }
    }
  }
}

TEST_F(ArbeitstageTest, AgreesWithPlainModelOverManyYears) {
  for (int year = 1950; year <= 2100; ++year) {
    for (int bits : {0, 2047, 0x2A5, 0x15A}) {
      for (int saturdays : {0, 1}) {
        for (int month = 1; month <= 12; ++month) {
          ASSERT_EQ(Arbeitstage(year, month, saturdays, bits),
                    ModelMonth(year, month, saturdays != 0, bits, 1))
              << year << "-" << month << " sat " << saturdays << " bits "
              << bits;
        }
      }
    }
  }
}

TEST_F(ArbeitstageTest, FromTodayCountsTodayBeforeNoon) {
  // Wednesday 15 May 2024, 11:59: 15 to 31 May has 13 weekdays, less Whit
  // Monday (20th); Corpus Christi (30th) when selected; Saturdays 18th and
  // 25th when they count.
  SetNow(2024, 5, 15, 11, 59);
  EXPECT_EQ(Arbeitstage(2024, 105, 0, 0), 12);
  EXPECT_EQ(Arbeitstage(2024, 105, 0, 4), 11);
  EXPECT_EQ(Arbeitstage(2024, 105, 1, 0), 14);
}

TEST_F(ArbeitstageTest, FromTodayStartsTomorrowFromNoonOn) {
  SetNow(2024, 5, 15, 12, 0);
  EXPECT_EQ(Arbeitstage(2024, 105, 0, 0), 11);
  SetNow(2024, 5, 15, 23, 59);
  EXPECT_EQ(Arbeitstage(2024, 105, 0, 0), 11);
  // A Sunday afternoon loses nothing more than the morning: Sunday is no
  // working day. From Sunday 19 May: 21st to 31st less Corpus Christi.
  SetNow(2024, 5, 19, 9, 0);
  EXPECT_EQ(Arbeitstage(2024, 105, 0, 4), 8);
  SetNow(2024, 5, 19, 15, 0);
  EXPECT_EQ(Arbeitstage(2024, 105, 0, 4), 8);
}

TEST_F(ArbeitstageTest, FromTodayMatchesPlainModelForEveryDayOfAMonth) {
  for (int day = 1; day <= 31; ++day) {
    for (int hour : {0, 11, 12, 23}) {
      SetNow(2024, 12, day, hour);
      const int first = day + (hour >= 12 ? 1 : 0);
      ASSERT_EQ(Arbeitstage(2024, 112, 0, 1536),
                ModelMonth(2024, 12, false, 1536, first))
          << day << " " << hour;
    }
  }
}

TEST_F(ArbeitstageTest, LastDayOfMonthAfternoonLeavesNothing) {
  SetNow(2024, 1, 31, 13);
  EXPECT_EQ(Arbeitstage(2024, 101, 0, 0), 0);
  SetNow(2024, 12, 31, 12);
  EXPECT_EQ(Arbeitstage(2024, 112, 1, 0), 0);
  SetNow(2024, 12, 31, 11);
  EXPECT_EQ(Arbeitstage(2024, 112, 1, 0), 1);
  EXPECT_EQ(Arbeitstage(2024, 112, 1, 1024), 0);
}

TEST_F(ArbeitstageTest, FromTodayForAnotherMonthOrYearCountsTheWholeMonth) {
  SetNow(2024, 5, 15, 14);
  for (int month = 1; month <= 12; ++month) {
    if (month != 5) {
      EXPECT_EQ(Arbeitstage(2024, 100 + month, 0, 0),
                Arbeitstage(2024, month, 0, 0))
          << month;
    }
    EXPECT_EQ(Arbeitstage(2023, 100 + month, 0, 0),
              Arbeitstage(2023, month, 0, 0))
        << month;
    EXPECT_EQ(Arbeitstage(2025, 100 + month, 1, 7),
              Arbeitstage(2025, month, 1, 7))
        << month;
  }
  // The plain month and quarter periods ignore today.
  EXPECT_EQ(Arbeitstage(2024, 5, 0, 0), 21);
  EXPECT_EQ(Arbeitstage(2024, 42, 0, 0), Arbeitstage(2024, 4, 0, 0) +
                                             Arbeitstage(2024, 5, 0, 0) +
                                             Arbeitstage(2024, 6, 0, 0));
}

TEST_F(ArbeitstageTest, EveryCallRefillsTheThreadStartRecord) {
  SetNow(2024, 5, 15, 14, 5);
  Arbeitstage(2024, 105, 0, 0);
  TStartRecord record = ThreadStartRecord();
  EXPECT_TRUE(record.from_today);
  EXPECT_EQ(record.year, 2024);
  EXPECT_EQ(record.month, 5);
  EXPECT_EQ(record.day, 15);
  EXPECT_TRUE(record.afternoon);

  SetNow(2023, 2, 3, 8);
  Arbeitstage(2024, 5, 0, 0);
  record = ThreadStartRecord();
  EXPECT_FALSE(record.from_today);
  EXPECT_EQ(record.year, 2023);
  EXPECT_EQ(record.month, 2);
  EXPECT_EQ(record.day, 3);
  EXPECT_FALSE(record.afternoon);

  // An undefined period still refreshes the record but never counts from
  // today.
  SetNow(2024, 5, 15, 8);
  Arbeitstage(2024, 105, 0, 0);
  EXPECT_EQ(Arbeitstage(2024, 113, 0, 0), kArbeitInvalidParameters);
  EXPECT_FALSE(ThreadStartRecord().from_today);
}

TEST_F(ArbeitstageTest, ConcurrentCallsGiveTheSameResultsAsOneThread) {
  // Each thread has its own "today" (the test clock is per thread), so a
  // start record shared between threads would mix up the counts.
  struct Today {
    int month, day, hour;
  };
  const Today todays[] = {{1, 10, 9}, {3, 28, 13}, {5, 15, 11}, {7, 1, 12},
                          {9, 30, 10}, {11, 20, 16}, {12, 23, 8}, {12, 31, 18}};
  constexpr int kThreads = sizeof(todays) / sizeof(todays[0]);
  const int periods[] = {0, 3, 41, 44, 101, 103, 105, 107, 109, 111, 112, 113};

  std::vector<std::vector<int>> expected(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    SetNow(2024, todays[t].month, todays[t].day, todays[t].hour);
    for (int period : periods) {
      for (int bits : {0, 2047}) {
        expected[t].push_back(Arbeitstage(2024, period, 0, bits));
      }
    }
  }

  std::vector<std::vector<int>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      fixed_now = {2024, todays[t].month, todays[t].day, todays[t].hour, 0};
      for (int round = 0; round < 300; ++round) {
        std::vector<int> results;
        for (int period : periods) {
          for (int bits : {0, 2047}) {
            results.push_back(Arbeitstage(2024, period, 0, bits));
          }
        }
        if (round == 0 || results != expected[t]) {
          got[t] = results;
          if (results != expected[t]) return;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(got[t], expected[t]) << "thread " << t;
  }
}

}  // namespace
}  // namespace vel
