#!/usr/bin/env bats
# bench/run --check, one round, with stand-ins for the build and the
# measuring tools, each failing in the way the real one would: the benchmark
# must stop and say why, rather than meet its targets on a figure that was
# never measured.
# shellcheck source=tests/shell/helper.bash
source "$BATS_TEST_DIRNAME/helper.bash"

setup() {
  common_setup
  fake cmake 'exit 0'
}
teardown() { common_teardown; }

bench() { "$tree/bench/run" --check 1 </dev/null; }

# hyperfine_exports: a hyperfine that times nothing and exports a JSON
# result for each command, under the name it was given.
hyperfine_exports() {
  # shellcheck disable=SC2016 # the stand-in's own variables
  fake hyperfine 'json= names=()
while (($#)); do
  case $1 in
    --export-json) json=$2; shift 2 ;;
    --command-name) names+=("$2"); shift 2 ;;
    --warmup | --runs) shift 2 ;;
    *) shift ;;
  esac
done
{
  echo "{\"results\": ["
  for i in "${!names[@]}"; do
    ((i == 0)) || echo ","
    printf "{\"command\": \"%s\", \"mean\": 0.001, \"stddev\": 0, \"median\": 0.001, \"times\": [0.001, 0.001]}\n" "${names[$i]}"
  done
  echo "]}"
} >"$json"'
}

@test "bench/run: a build that fails" {
  # Ninja prints a compiler's error on its standard output.
  fake cmake 'echo "FAILED: src/piuid.cpp.o (fake compiler error)"; exit 1'
  run bench
  assert_failure 1
  assert_output --partial "FAILED: src/piuid.cpp.o (fake compiler error)"
}

@test "bench/run: hyperfine that fails" {
  fake hyperfine 'echo "Error: Command terminated with non-zero exit code 1 (fake)" >&2; exit 1'
  run bench
  assert_failure 1
  assert_output --partial "Error: Command terminated with non-zero exit code 1 (fake)"
}

@test "bench/run: hyperfine whose JSON has no result of that name" {
  # A result read by its place rather than by its name would pass here.
  # shellcheck disable=SC2016 # the stand-in's own variables
  fake hyperfine 'while (($#)); do [[ $1 != --export-json ]] || echo "{\"results\": [{\"command\": \"c0\", \"median\": 0.001}]}" >"$2"; shift; done'
  run bench
  assert_failure 1
  assert_output --partial "has no one median for piuid"
}

@test "bench/run: valgrind that fails" {
  hyperfine_exports
  fake valgrind 'echo "valgrind: fake: cannot start" >&2; exit 1'
  run bench
  assert_failure 1
  assert_output --partial "valgrind: fake: cannot start"
}

@test "bench/run: valgrind that counts no instruction" {
  hyperfine_exports
  fake valgrind 'echo "==1== Callgrind, a call-graph generating cache profiler"'
  run bench
  assert_failure 1
  assert_output --partial "bench/run: valgrind gave no instruction count"
}
