#!/usr/bin/env bats
# .ci/lint, before any tool runs: a git that lists nothing, or fails, stops
# it with git's status and says why, instead of checking no file and
# passing; a tree without the dev build's compile database stops it with
# what to run, instead of an error for every file.
# shellcheck source=tests/shell/helper.bash
source "$BATS_TEST_DIRNAME/helper.bash"

setup() { common_setup; }
teardown() { common_teardown; }

@test ".ci/lint: git that lists no file" {
  fake git 'exit 0'
  run "$tree/.ci/lint" </dev/null
  assert_failure 1
  assert_output --partial ".ci/lint: no C or C++ sources found"
}

@test ".ci/lint: git that fails" {
  fake git 'echo "fatal: not a git repository (fake)" >&2; exit 128'
  run "$tree/.ci/lint" </dev/null
  assert_failure 128
  assert_output --partial "fatal: not a git repository (fake)"
}

@test ".ci/lint: no dev build yet" {
  mkdir -p "$scratch/tree/.ci"
  cp "$tree/.ci/lint" "$scratch/tree/.ci/"
  fake git 'echo src/piuid.cpp'
  fake clang-format 'echo "clang-format ran" >&2'
  run "$scratch/tree/.ci/lint" </dev/null
  assert_failure 1
  assert_output ".ci/lint: no build/dev/compile_commands.json: configure the dev build first (cmake --preset dev)"
}
