// Test-only shared library without the data-package entry points.
extern "C" __attribute__((visibility("default"))) int FixtureSomethingElse() {
  return 42;
}
