/*
 * Runs the linked tests, with the message handler installed before the first.
 */
#include <gtest/gtest.h>

#include "qt_test_support.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  sloperwin::test_support::installMessageHandler();
  return RUN_ALL_TESTS();
}
