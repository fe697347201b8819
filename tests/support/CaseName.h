#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each case of a parameterized suite by its `name` field, which says
// what the case tests. Without it GoogleTest numbers the cases and CTest
// shows the printed parameter, raw object bytes and pointers included, so
// the names would change from build to build.
struct CaseName {
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};
