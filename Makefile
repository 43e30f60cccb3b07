# The two commands a player and a contributor need: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: play test bench screens deps build clean fuzz

deps:
	@sh scripts/deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/lifesim

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The benchmarks: the harness that runs whole processes in turn (start-up,
# memory, the driver), then the Google Benchmark suite, which ends with one
# table of every figure beside what it is measured against and its target.
# A harness that fails leaves its rows marked as not measured.
bench: build
	@rm -f $(BUILD)/bench-harness.json
	-$(BUILD)/tools/bench_harness/lifesim_harness --out $(BUILD)/bench-harness.json
	$(BUILD)/bench/lifesim_bench --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true \
	  --benchmark_report_aggregates_only=true --harness $(BUILD)/bench-harness.json

# Pictures of every screen, drawn headless into docs/screens/.
screens: build
	sh docs/screens/make-screens.sh $(BUILD)

# Every fuzz target for FUZZ_SECONDS, side by side, with clang's libFuzzer
# under AddressSanitizer and UndefinedBehaviorSanitizer (see fuzz/run.sh).
fuzz:
	@EXTRA_PKGS="clang libclang-rt-14-dev" sh scripts/deps.sh
	cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	sh fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_BUILD)/corpus

clean:
	rm -rf $(BUILD)
