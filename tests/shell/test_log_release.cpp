// The log as a release build compiles it (NDEBUG): a failure nothing else
// shows still reaches standard error.
#include <gtest/gtest.h>

#include <string>

#include "base/log.h"

TEST(LogRelease, WarningsAndErrorsReachStandardError)
{
    testing::internal::CaptureStderr();
    log_print(LOG_WARN, "link: bind of the console socket failed");
    log_print(LOG_ERROR, "link: no UDP socket");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Warn] link: bind of the console socket failed\n[Error] link: no UDP socket\n");
}
