# Two commands set the project up: `make run` and `make test`. Both install what is missing
# from Debian's packages first.
BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc)
GENERATOR  := -G Ninja
WERROR     := ON

.PHONY: deps configure build run configure-test build-test test bench fuzz clean format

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

# The fuzz targets (tests/fuzz/bersagli.txt): clang's libFuzzer with the address and
# undefined-behaviour sanitizers, built into build-fuzz/, each target run for FUZZ_SECONDS
# seconds or FUZZ_RUNS executions, FUZZ_PARALLEL at a time; FUZZ_TARGETS picks some by name.
# A count of runs given on the command line is the bound: the time is then left open (a day).
FUZZ_BUILD    ?= build-fuzz
FUZZ_SECONDS  ?= $(if $(filter command line,$(origin FUZZ_RUNS)),86400,30)
FUZZ_RUNS     ?= 1000000
FUZZ_PARALLEL ?= 1
FUZZ_TARGETS  ?=
FUZZ_FLAGS    := -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer \
                 -fno-sanitize-recover=undefined -Wno-unknown-warning-option

fuzz:
	bash scripts/install-deps.sh fuzz
	cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DGRAVO_TESTS=OFF -DGRAVO_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_bersagli
	bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_RUNS) $(FUZZ_PARALLEL) $(FUZZ_TARGETS)

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-bench $(FUZZ_BUILD)
