# Two commands set the project up: `make run` and `make test`. Both install what is missing
# from Debian's packages first.
BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc)
GENERATOR  := -G Ninja
WERROR     := ON

.PHONY: deps configure build run configure-test build-test test bench clean format

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRAVO_TESTS=OFF

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/gravo

# The test build carries the address and undefined-behaviour sanitizers and turns warnings
# into errors; optimised a little so that the numeric tests stay quick.
configure-test: deps
	cmake -S . -B $(TEST_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DGRAVO_SANITIZE=ON -DGRAVO_WERROR=$(WERROR)

build-test: configure-test
	cmake --build $(TEST_BUILD) -j $(JOBS)

test: build-test
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The benchmarks: an optimised build of the headless workloads (gravo-bench) and of the
# database layer's measurements (gravo-benchmarks); scripts/bench.sh times them. The
# references they are timed against (gravo-bench-cgal) need packages of their own.
bench:
	bash scripts/install-deps.sh --bench
	cmake -S . -B build-bench $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DGRAVO_TESTS=OFF -DGRAVO_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target gravo-bench gravo-benchmarks gravo-bench-cgal

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-bench
