#ifndef PIUID_TESTS_SANDBOX_GTEST_H
#define PIUID_TESTS_SANDBOX_GTEST_H

#include "cpuinfo_sandbox.h"

#include <gtest/gtest.h>

// Ends the test early when the namespace is refused: a skip on a developer's
// machine, a failure under CI.
#define ENTER_CPUINFO_SANDBOX()                                                                    \
	do {                                                                                       \
		const std::string why_ = sandbox::enter();                                         \
		if (!why_.empty()) {                                                               \
			if (sandbox::required())                                                   \
				FAIL() << "mount namespace refused: " << why_;                     \
			GTEST_SKIP() << "mount namespace refused: " << why_;                       \
		}                                                                                  \
	} while (0)

#define ASSERT_SANDBOX_OK(call) ASSERT_EQ(std::string(), (call))

#endif
