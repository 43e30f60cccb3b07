# The two commands a player and a contributor need: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Warnings are errors in a contributor's build (`make build`, `make test`)
# and in CI; a player's first `make play` leaves them warnings, so a newer
# compiler cannot stop the game from building. WERROR=OFF or ON chooses.
build: WERROR ?= ON
PREFIX ?= /usr/local
PACKAGE_BUILD ?= build-package
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?=
FUZZ_DRIVER_WORKERS ?= 2

CONFIGURE = cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(if $(WERROR),-DLIFESIM_WERROR=$(WERROR))
EVERYTHING = -DLIFESIM_BUILD_TESTS=ON -DLIFESIM_BUILD_BENCHMARKS=ON

WEB_BUILD ?= build-web
WEB_PORT ?= 8028

.PHONY: play test bench screens deps deps-test build clean fuzz install uninstall package web web-serve web-test pot

deps:
	@sh scripts/deps.sh game

deps-test:
	@sh scripts/deps.sh test

# Only the game: a first build asks for no test or benchmark package and
# compiles none of them (a build folder already set up for tests stays so).
play: deps
	@test -f $(BUILD)/CMakeCache.txt || \
	  $(CONFIGURE) -DLIFESIM_BUILD_TESTS=OFF -DLIFESIM_BUILD_BENCHMARKS=OFF >/dev/null
	$(CONFIGURE) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target lifesim
	$(BUILD)/lifesim

build: deps-test
	$(CONFIGURE) $(EVERYTHING) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Brings po/lifesim.pot up to date with the texts of the code and the
# content, and merges it into every po/<lang>.po (whose new texts then want translating).
pot: build
	cmake --build $(BUILD) --target pot

# Installs into PREFIX (DESTDIR is honoured, for staging).
install: deps
	@test -f $(BUILD)/CMakeCache.txt || \
	  $(CONFIGURE) -DLIFESIM_BUILD_TESTS=OFF -DLIFESIM_BUILD_BENCHMARKS=OFF >/dev/null
	$(CONFIGURE) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target lifesim
	cmake --install $(BUILD) --strip

# The game for a browser, in $(WEB_BUILD)/site: emscripten and the libraries
# come first, once (web/toolchain.sh); the pictures and sounds are the
# native build's. `make web-serve` serves it here; see docs/web.md.
web: deps
	@test -f $(BUILD)/CMakeCache.txt || \
	  $(CONFIGURE) -DLIFESIM_BUILD_TESTS=OFF -DLIFESIM_BUILD_BENCHMARKS=OFF >/dev/null
	$(CONFIGURE) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target lifesim_generated_assets lifesim_catalogues
	JOBS=$(JOBS) WERROR=$(WERROR) sh web/build.sh $(BUILD)/assets $(WEB_BUILD)

web-serve: web
	/usr/bin/python3 web/serve.py $(WEB_BUILD)/site $(WEB_PORT)

# The browser build played in Debian's Chromium (web/test/).
web-test: web
	sh web/test/run.sh $(WEB_BUILD)

# Removes what the last `make install` put in place.
uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "nothing was installed from $(BUILD)" >&2; exit 1; }
	xargs -d '\n' rm -fv < $(BUILD)/install_manifest.txt

# The Debian package, in $(PACKAGE_BUILD)/ (a build with Debian's flags of
# its own): install it with apt-get install ./$(PACKAGE_BUILD)/lifesim_*.deb
package:
	@sh scripts/deps.sh package
	sh scripts/package.sh $(PACKAGE_BUILD) $(JOBS)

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

# Every fuzz target for FUZZ_SECONDS, side by side (one core each, the
# driver target FUZZ_DRIVER_WORKERS), or until each has tried FUZZ_RUNS
# inputs, with clang's libFuzzer, built without the sanitizers for speed;
# `make test` replays the corpus with them (see fuzz/README.md and fuzz/run.sh).
fuzz: deps-test
	cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLIFESIM_FUZZ_SANITIZE=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	FUZZ_RUNS=$(FUZZ_RUNS) FUZZ_DRIVER_WORKERS=$(FUZZ_DRIVER_WORKERS) \
	  sh fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_BUILD)/corpus

clean:
	rm -rf $(BUILD)
