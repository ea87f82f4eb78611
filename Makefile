# Thin wrapper over CMake so the two everyday commands stay short.
BUILD_DIR ?= build
PRESET    ?= release
JOBS      ?= $(shell nproc)

# The compiler cache sees paths relative to the checkout, so a fresh clone in another folder reuses earlier builds.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
# Sanitizer builds run their bakers during the build too: the same leak suppressions as the tests.
export LSAN_OPTIONS ?= suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0

.PHONY: all deps configure build run test bench asan fuzz clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# The build's chatter goes to a log (shown when the build fails), so a run shows only the game's own lines.
run: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) > $(BUILD_DIR)/$(PRESET)/build.log 2>&1 || { cat $(BUILD_DIR)/$(PRESET)/build.log; exit 1; }
	@bash scripts/run-game $(BUILD_DIR)/$(PRESET) $(ARGS)

test: build
	@cd $(BUILD_DIR)/$(PRESET) && bash ../../scripts/headless-env ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

bench: build
	@bash scripts/headless-env bash scripts/run-bench $(BUILD_DIR)/$(PRESET)

asan:
	@$(MAKE) test PRESET=asan

# Long fuzzing runs (clang's libFuzzer): FUZZ_SECONDS per target, FUZZ_PARALLEL at a time. The seed corpora
# include files the regular build bakes, so it is built first.
FUZZ_SECONDS  ?= 60
FUZZ_PARALLEL ?= 4
fuzz: build
	@JOBS=$(JOBS) bash scripts/run-fuzz $(FUZZ_SECONDS) $(FUZZ_PARALLEL) $(FUZZ_TARGETS)

clean:
	@rm -rf $(BUILD_DIR)
