# make run    builds and runs the sketch
# make test   builds and passes every test, also under AddressSanitizer and UBSan
# make bench  measures per-frame costs and the whole program, writes bench/RESULTS.md

BUILD := build
SANITIZE_BUILD := build-sanitize
JOBS := $(shell nproc)

.PHONY: run test bench build

build:
	tools/install-deps.sh
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/circles

test:
	tools/install-deps.sh --test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCIRCLES_SANITIZE=ON -DCIRCLES_BENCH=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) -L 'unit|render' --output-on-failure -j $(JOBS)
	# The real program under the sanitizers, driven as in the plain build; the
	# two-minute soak measures memory, which the sanitizer's heap would swamp.
	ctest --test-dir $(SANITIZE_BUILD) -L e2e -E '^Soak\.' --output-on-failure -j $(JOBS)

bench: build
	tools/install-deps.sh --bench
	bench/measure.sh $(BUILD)
