# The README's commands. Everything the build needs comes from Debian packages
# through scripts/install-deps.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
DEVICES_DIR ?= $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/Tessivo/Ovira/Devices
CMAKE_FLAGS ?=

.PHONY: all deps configure build run sim test bench clean format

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

# CI runs this (.ci/run): a new compiler warning fails the build.
test: CMAKE_FLAGS += -DOVIRA_WERROR=ON
test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(BUILD_DIR)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DOVIRA_BUILD_BENCH=ON -DOVIRA_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BUILD_DIR)-bench -j $(JOBS) --target ovira_bench
	@$(BUILD_DIR)-bench/bench/ovira_bench

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench
