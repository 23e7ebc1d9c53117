// The two programs' dialects by name, so that a test of a shared screen builds its
// state as fundbook or finplan does: ProgramState state(console, Program::Finplan).
#pragma once

#include "finplan/dialect.h"
#include "fundbook/dialect.h"
#include "screenkit/screens/dialect.h"

namespace testing_support {

class Program {
public:
    static const Program Fundbook;
    static const Program Finplan;

    operator screenkit::Dialect() const { return dialect_(); }

private:
    constexpr explicit Program(screenkit::Dialect (*dialect)()) : dialect_(dialect) {}
    screenkit::Dialect (*dialect_)();
};

inline const Program Program::Fundbook{fundbook::fundbookDialect};
inline const Program Program::Finplan{finplan::finplanDialect};

}  // namespace testing_support
