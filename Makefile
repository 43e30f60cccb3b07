# The two commands a player and a contributor need: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: play test bench screens deps build clean

deps:
	@sh scripts/deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/lifesim

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/lifesim_bench

# Pictures of every screen, drawn headless into docs/screens/.
screens: build
	sh docs/screens/make-screens.sh $(BUILD)

clean:
	rm -rf $(BUILD)
