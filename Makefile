# The README's commands. Everything the build needs comes from Debian packages
# through scripts/install-deps.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
DEVICES_DIR ?= $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/Tessivo/Ovira/Devices
CMAKE_FLAGS ?=

.PHONY: all deps configure build run sim test-configure test-build test sanitize-configure sanitize-build \
  sanitize fuzz bench clean format

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# A new user sees devices at once: an empty devices folder gets the samples.
run: build
	@mkdir -p "$(DEVICES_DIR)"
	@if [ -z "$$(ls -A "$(DEVICES_DIR)" 2>/dev/null)" ]; then \
	  cp resources/samples/devices/* "$(DEVICES_DIR)/" && \
	  echo "Copied the sample device definitions into $(DEVICES_DIR)"; \
	fi
	@$(BUILD_DIR)/src/ovira $(ARGS)

# A simulated connection device with bus devices to point Ovira at, e.g.
# make sim ARGS="--listen 127.0.0.2 --devices 8" (see --help).
sim: build
	@$(BUILD_DIR)/tests/sim/ovira-sim $(ARGS)

# CI runs these two (.ci/run). Each is split into phases that can be run and
# timed on their own (scripts/ci-timing); each phase runs the ones before it.
# A new compiler warning fails the build.
test-configure: CMAKE_FLAGS += -DOVIRA_WERROR=ON
test-configure: configure

test-build: test-configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: test-build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer:
# any fault of memory or undefined behaviour fails the test that met it. Leak
# checking is off: Qt and fontconfig keep memory for the process's life.
SANITIZE_ENV = QT_QPA_PLATFORM=offscreen \
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# clang compiles the instrumented build in about half the time GCC takes.
sanitize-configure: deps
	@cmake -S . -B $(BUILD_DIR)-sanitize -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
	  -DOVIRA_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null

# Only what the tests run: the program itself is not built here.
sanitize-build: sanitize-configure
	@cmake --build $(BUILD_DIR)-sanitize -j $(JOBS) --target ovira_tests

sanitize: sanitize-build
	@cd $(BUILD_DIR)-sanitize && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# Each libFuzzer target of fuzz/ for FUZZ_SECONDS, from its kept inputs, each
# one whatever the others find; then a line per target with its runs and its
# result, and a failure when any target failed. An input that makes a target
# fail is kept beside its inputs (fuzz/corpus/NAME/crash-*), where the tests
# replay it from then on.
FUZZ_SECONDS ?= 30
FUZZ_TARGETS := $(patsubst fuzz/%_fuzz.cpp,%,$(wildcard fuzz/*_fuzz.cpp))

fuzz: deps
	@cmake -S . -B $(BUILD_DIR)-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
	  -DOVIRA_BUILD_FUZZ=ON -DOVIRA_BUILD_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR)-fuzz -j $(JOBS)
	@$(SANITIZE_ENV) bash scripts/fuzz-targets $(BUILD_DIR)-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The benchmarks, then one table: every road's figure against its floor,
# measured side by side in this run, with the machine's load average. Google
# Benchmark's own report goes to $(BUILD_DIR)-bench/bench-results.json;
# BENCH_ARGS passes more options (--benchmark_filter=REGEX runs some only).
bench: deps
	@cmake -S . -B $(BUILD_DIR)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DOVIRA_BUILD_BENCH=ON -DOVIRA_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BUILD_DIR)-bench -j $(JOBS) --target ovira_bench
	@$(BUILD_DIR)-bench/bench/ovira_bench --table --benchmark_out=$(BUILD_DIR)-bench/bench-results.json $(BENCH_ARGS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench $(BUILD_DIR)-sanitize $(BUILD_DIR)-fuzz
