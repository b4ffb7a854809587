#include <gtest/gtest.h>

#include "qt_test_support.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  sloperwin::testing::installMessageHandler();
  return RUN_ALL_TESTS();
}
