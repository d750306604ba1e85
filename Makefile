# The commands of the README. Every target installs what is missing first, so a fresh clone needs
# nothing but this file.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
JOBS ?= $(shell nproc)
# Ctest runs the suites in parallel; each keeps its files in its own temporary folder.
CTEST_FLAGS ?= --output-on-failure -j $(JOBS)

.PHONY: run test build bench test-asan deps configure clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/fireline

test: build
	@cd $(BUILD_DIR) && ctest $(CTEST_FLAGS)

bench: build
	@for program in $(BUILD_DIR)/bench/bench_*; do echo "== $$program"; $$program; done

test-asan: deps
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFIRELINE_SANITIZE=ON \
		-DFIRELINE_BUILD_BENCHMARKS=OFF >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest $(CTEST_FLAGS)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR)
