# The two commands of the README, and the sanitizer run that CI adds.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600

.PHONY: deps deps-long-runs demo test test-sanitize sanitize-tests fuzz-short fuzz-long build build-sanitize build-fuzz bench clean

deps:
	@bash tools/install-deps.sh

deps-long-runs:
	@bash tools/install-deps.sh long-runs

# CI asks for line tables only (DEBUG_INFO=-g1): the compiler makes the same code whatever debug
# information it writes, and full information costs a fifth of the plain build's compile time.
DEBUG_INFO ?= -g

# The Python cross-checks of both builds remember the judgements that passed: the sanitizer run still
# runs our programs on every input, but output already judged in the plain run is not judged again.
CHECK_CACHE ?= $(CURDIR)/$(BUILD)/check-cache

# Every build here compiles the libraries and the test programs in batches (a unity build): about
# half the processor time.
$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 $(DEBUG_INFO) -DNDEBUG" \
	  -DTARNEX_LIBRARY_UNITY=ON -DTARNEX_TEST_UNITY=ON -DTARNEX_CHECK_CACHE=$(CHECK_CACHE)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	bash tools/demo.sh $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Line tables are all the sanitizers' stack traces need, and they build faster than full debug information.
# Its libraries are shared (TARNEX_SHARED_LIBRARIES): each sanitized program would otherwise carry its own
# copy of them, and the build would need 11 GB of disk instead of under 3.
# Its tests run one program at a time (TARNEX_TEST_CASES=OFF): a sanitized program takes long to
# start, and the plain run already names each case that fails.
$(ASAN_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
	  -DTARNEX_SANITIZE=ON -DTARNEX_FUZZ=ON -DTARNEX_BENCH=OFF -DTARNEX_HEADER_CHECK=OFF -DTARNEX_LIBRARY_PCH=ON -DTARNEX_TEST_CASES=OFF \
	  -DTARNEX_SHARED_LIBRARIES=ON -DTARNEX_LIBRARY_UNITY=ON -DTARNEX_TEST_UNITY=ON -DTARNEX_CHECK_CACHE=$(CHECK_CACHE)

build-sanitize: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Tests again under AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of each fuzzer.
test-sanitize: sanitize-tests fuzz-short

# An allocation's and a free's stack keep ten frames, not thirty: every allocation records one, and
# ten name the caller; the stack of the access a report is about stays whole.
sanitize-tests: build-sanitize
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:malloc_context_size=10 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  bash tools/sanitize-tests.sh $(ASAN_BUILD) -j $(JOBS)

fuzz-short: build-sanitize
	bash fuzz/run-fuzzers.sh $(ASAN_BUILD) 30

# The long fuzz runs' build: the same sanitizers and checks as the sanitizer build (all but the
# alignment and pointer wrap-around checks: cmake/Tarnex.cmake says why), but optimised, so that a
# run reaches further in its time; only the fuzzers. CI's short run keeps the sanitizer build.
# It is compiled from a record of its own fuzzers' runs: a first build of them records their runs
# from the seeds (fuzz/take-profile.sh), and the compiler lays out and inlines the second by it.
FUZZ_PROFILE_BUILD ?= $(FUZZ_BUILD)-profile
FUZZ_CONFIGURE = CC=clang CXX=clang++ cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only" \
	  -DTARNEX_SANITIZE=ON -DTARNEX_FUZZ=ON -DTARNEX_FUZZ_COVERAGE=ON -DTARNEX_BENCH=OFF -DTARNEX_HEADER_CHECK=OFF -DTARNEX_LIBRARY_PCH=ON \
	  -DTARNEX_LIBRARY_UNITY=ON

$(FUZZ_PROFILE_BUILD)/build.ninja:
	$(FUZZ_CONFIGURE) -B $(FUZZ_PROFILE_BUILD) -DTARNEX_FUZZ_PROFILE_GENERATE=ON

$(FUZZ_BUILD)/build.ninja:
	$(FUZZ_CONFIGURE) -B $(FUZZ_BUILD) -DTARNEX_FUZZ_PROFILE=$(abspath $(FUZZ_PROFILE_BUILD))/fuzzers.profdata

build-fuzz: deps-long-runs $(FUZZ_PROFILE_BUILD)/build.ninja $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_PROFILE_BUILD) -j $(JOBS) --target tarnex_fuzzers
	bash fuzz/take-profile.sh $(FUZZ_PROFILE_BUILD) $(FUZZ_BUILD)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target tarnex_fuzzers

fuzz-long: build-fuzz
	FUZZ_BUILD=$(FUZZ_BUILD) bash fuzz/long-run.sh $(FUZZ_SECONDS)

# Stops at the first benchmark that fails, with its exit status.
bench: build
	@for b in $(BUILD)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; \
	  "$$b" || { status=$$?; echo "$$b failed with status $$status" >&2; exit $$status; }; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
