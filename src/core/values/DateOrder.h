// The order of the date fields in date literals.
#pragma once

namespace zelkor {

// Time fields always follow as hour, minute, second.
enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

} // namespace zelkor
