"""fit(progress=...): the fit tells how far it has come, stage by stage; an
exception from the callback stops the fit and is raised by it."""
import pytest

import tscsim
from conftest import noisy_curve

STAGES = ["levels", "advice", "replicas"]


def test_stages_come_in_order_each_step_further_to_the_end():
    T, I = noisy_curve(seed=3)
    seen = []
    result = tscsim.fit(T, I, rate=2, area=1, levels="auto",
                        progress=lambda *report: seen.append(report))
    assert result.levels
    assert seen, "no progress was told"
    for before, now in zip(seen, seen[1:]):
        assert STAGES.index(now[0]) >= STAGES.index(before[0])
        if now[0] == before[0]:
            assert now[1] > before[1] and now[2] == before[2]
    stage, done, total, levels = seen[-1]
    assert done == total  # told where the fit ended
    assert all(0 <= d <= t for _, d, t, _ in seen)
    assert all(count >= 1 for stage, done, _, count in seen if stage == "levels" and done > 0)


def test_an_exception_from_the_callback_is_raised_by_fit():
    T, I = noisy_curve(seed=4)

    class Enough(Exception):
        pass

    def stop(*report):
        raise Enough(report)

    with pytest.raises(Enough):
        tscsim.fit(T, I, rate=2, area=1, levels="auto", progress=stop)
