# The front door. Every target does its own set-up; the README says what each is for.
#   ARCH=x64|x86    one width only
#   ONLY=<layer>    one layer only
#   FILTER=<glob>   only the tests that match, as in FILTER='CharString.*'
#   WAV=<file>      what `make run` plays
#   BASELINE=<commit>  `make bench` also runs that commit's benchmark, in turns with this one, and compares them

ARCHES := $(or $(ARCH),x64 x86)
JOBS := $(shell nproc)
WITH_WINE := Tools/Setup/with-wine.sh
SOURCES = $(wildcard $(shell git ls-files --cached --others --exclude-standard '*.h' '*.cpp'))

ifneq ($(filter-out x64 x86,$(ARCHES)),)
$(error ARCH must be x64 or x86)
endif

# $(call compile,PRESET,TARGET)
compile = cmake --build build/$(1) $(if $(2),--target $(2)) -- -k 0 -l $$(($(JOBS) * 2))
# $(call run_tests,PRESET,ARCH)
run_tests = $(if $(FILTER),GTEST_FILTER='$(FILTER)') $(WITH_WINE) $(2) ctest --test-dir build/$(1) -j $(JOBS) \
	--output-on-failure --no-tests=error $(if $(ONLY),--verbose -R '^$(ONLY)$$')

.PHONY: test build check dist run bench format format-check clean packages
.NOTPARALLEL:

test: $(ARCHES:%=test-%)

test-%: build-%
	@$(call run_tests,$*,$*)

check: build-check
	@$(call run_tests,check,x64)

build: build-$(or $(ARCH),x64)

build-%: configure-%
	@echo "-- Building $(or $(ONLY),everything) ($*)"
	@$(if $(ONLY),grep -q '^build $(ONLY)_tests:' build/$*/build.ninja || \
		{ echo "error: there is no layer '$(ONLY)' with tests" >&2; exit 1; })
	@$(call compile,$*,$(if $(ONLY),$(ONLY)_tests))

dist: $(ARCHES:%=dist-%)

dist-%: configure-%
	@$(call compile,$*,Ambrel)
	@rm -rf build/dist/$*
	@cmake --install build/$* --strip --prefix build/dist/$*

run: run-$(or $(ARCH),x64)

run-%: configure-%
	@echo "-- Building the plug-in and the test host ($*)"
	@$(call compile,$*,Ambrel testhost)
	@Tools/run.sh $* $(if $(WAV),"$(WAV)")

bench: configure-x64
	@$(call compile,x64,bench)
	@$(if $(BASELINE),Tools/compare-bench.sh '$(BASELINE)',Tools/Setup/steady.sh $(WITH_WINE) x64 wine build/x64/bench.exe)

format: packages
	@clang-format -i $(SOURCES)

format-check: packages
	@clang-format --dry-run --Werror $(SOURCES)

clean:
	git worktree remove --force build/baseline 2>/dev/null || true
	rm -rf build
	git worktree prune

configure-%: packages
	@Tools/Setup/libraries.sh $(if $(filter x86,$*),x86,x64) >/dev/null
	@if [ -e build/$*/build.ninja ]; then ninja --quiet -C build/$* build.ninja >build/$*/configure.log 2>&1 || \
		{ cat build/$*/configure.log; exit 1; }; \
	else cmake --preset $* --log-level=WARNING >/dev/null; fi

packages:
	@Tools/Setup/packages.sh
