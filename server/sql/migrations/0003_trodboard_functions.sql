-- The leaderboard's remote procedures. Definer rights let them read across users under their own checks;
-- the caller is always auth.uid().

-- Rate limit of invite-code lookups that find nothing: a signed-in caller by user id, an anonymous one by
-- the client address the gateway sets in request.client_ip. At these rates 32^4 codes cannot be walked.
CREATE FUNCTION private.invite_caller() RETURNS text
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $$
    SELECT coalesce('user:' || auth.uid()::text,
                    'ip:' || coalesce(nullif(current_setting('request.client_ip', true), ''), 'unknown'))
$$;

CREATE FUNCTION private.check_invite_rate(p_caller text) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    DELETE FROM private.invite_attempts WHERE attempted_at < now() - interval '1 day';
    IF (SELECT count(*) FROM private.invite_attempts
        WHERE caller = p_caller AND attempted_at > now() - interval '10 minutes') >= 5
       OR (SELECT count(*) FROM private.invite_attempts
           WHERE caller = p_caller AND attempted_at > now() - interval '1 day') >= 20 THEN
        RAISE EXCEPTION 'rate_limited' USING ERRCODE = 'P0429', HINT = 'Try again later.';
    END IF;
END
$$;

-- A code in the stored form, or null when it cannot be one.
CREATE FUNCTION private.normalised_code(p_code text) RETURNS text
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $$
    SELECT CASE WHEN upper(btrim(p_code, E' \t\r\n')) ~ '^[A-Z2-9]{4}$' THEN upper(btrim(p_code, E' \t\r\n')) END
$$;

-- A group name as stored: trimmed, 1 to 50 characters.
CREATE FUNCTION private.group_name(p_name text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    trimmed text := btrim(coalesce(p_name, ''), E' \t\r\n');
BEGIN
    IF char_length(trimmed) NOT BETWEEN 1 AND 50 THEN
        RAISE EXCEPTION 'invalid_name' USING ERRCODE = '22023';
    END IF;
    RETURN trimmed;
END
$$;

-- The caller's membership row of a group, or an error when the caller is not a member.
CREATE FUNCTION private.require_member(p_group uuid) RETURNS public.trodboard_group_members
    LANGUAGE plpgsql STABLE
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    row public.trodboard_group_members;
BEGIN
    SELECT * INTO row FROM public.trodboard_group_members
    WHERE group_id = p_group AND user_id = private.require_uid();
    IF NOT FOUND THEN
        RAISE EXCEPTION 'not_a_member' USING ERRCODE = '42501';
    END IF;
    RETURN row;
END
$$;

CREATE FUNCTION private.require_admin(p_group uuid) RETURNS void
    LANGUAGE plpgsql STABLE
    SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF NOT (private.require_member(p_group)).is_admin THEN
        RAISE EXCEPTION 'not_group_admin' USING ERRCODE = '42501';
    END IF;
END
$$;

-- After a member left: a group with nobody left goes away; one left without an admin gets its longest member.
CREATE FUNCTION private.settle_group(p_group uuid) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM public.trodboard_group_members WHERE group_id = p_group) THEN
        DELETE FROM public.trodboard_groups WHERE id = p_group;
    ELSIF NOT EXISTS (SELECT 1 FROM public.trodboard_group_members WHERE group_id = p_group AND is_admin) THEN
        UPDATE public.trodboard_group_members SET is_admin = true
        WHERE (group_id, user_id) = (SELECT group_id, user_id FROM public.trodboard_group_members
                                     WHERE group_id = p_group ORDER BY joined_at, user_id LIMIT 1);
    END IF;
END
$$;

-- A random code of four characters from A-Z and 2-9 (gen_random_uuid draws from the strong source).
CREATE FUNCTION private.random_invite_code() RETURNS text
    LANGUAGE plpgsql VOLATILE
    SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    alphabet constant text := 'ABCDEFGHIJKLMNOPQRSTUVWXYZ23456789';
    bytes bytea := uuid_send(gen_random_uuid());
    code text := '';
BEGIN
    FOR i IN 0..3 LOOP
        code := code || substr(alphabet, 1 + get_byte(bytes, i) % 34, 1);
    END LOOP;
    RETURN code;
END
$$;

-- Users on a board: the world board's participants, or a group's members (the caller must be one).
CREATE FUNCTION private.board_users(p_group uuid) RETURNS TABLE (user_id uuid)
    LANGUAGE plpgsql STABLE
    SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF p_group IS NULL THEN
        RETURN QUERY SELECT m.user_id FROM public.trodboard_members m;
    ELSE
        PERFORM private.require_member(p_group);
        RETURN QUERY SELECT g.user_id FROM public.trodboard_group_members g WHERE g.group_id = p_group;
    END IF;
END
$$;

-- Daily winners of a board between two days, by the rank mode; ties go to the other measure, then the id.
CREATE FUNCTION private.daily_winners(p_group uuid, p_rank_by text, p_from date, p_to date)
    RETURNS TABLE (date date, user_id uuid, steps bigint, distance double precision)
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT DISTINCT ON (s.date) s.date, s.user_id, s.steps, s.distance
    FROM public.user_daily_stats s
    JOIN private.board_users(p_group) b ON b.user_id = s.user_id
    WHERE s.date BETWEEN p_from AND p_to AND (s.steps > 0 OR s.distance > 0)
    ORDER BY s.date,
             CASE WHEN p_rank_by = 'distance' THEN s.distance ELSE s.steps END DESC,
             CASE WHEN p_rank_by = 'distance' THEN s.steps ELSE s.distance END DESC,
             s.user_id
$$;

CREATE FUNCTION public.list_my_trodboard_groups()
    RETURNS TABLE (id uuid, name text, invite_code text, is_admin boolean, member_count bigint, joined_at date)
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT g.id, g.name, g.invite_code, m.is_admin,
           (SELECT count(*) FROM public.trodboard_group_members c WHERE c.group_id = g.id), m.joined_at
    FROM public.trodboard_group_members m
    JOIN public.trodboard_groups g ON g.id = m.group_id
    WHERE m.user_id = private.require_uid()
    ORDER BY m.joined_at, g.name, g.id
$$;

CREATE FUNCTION public.create_trodboard_group(p_name text)
    RETURNS TABLE (id uuid, invite_code text)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    caller uuid := private.require_uid();
    clean_name text := private.group_name(p_name);
    new_id uuid;
    code text;
BEGIN
    IF (SELECT count(*) FROM public.trodboard_groups g WHERE g.created_by = caller) >= 50 THEN
        RAISE EXCEPTION 'too_many_groups' USING ERRCODE = 'P0429';
    END IF;
    FOR attempt IN 1..20 LOOP
        code := private.random_invite_code();
        BEGIN
            INSERT INTO public.trodboard_groups (name, invite_code, created_by)
            VALUES (clean_name, code, caller) RETURNING trodboard_groups.id INTO new_id;
            EXIT;
        EXCEPTION WHEN unique_violation THEN
            new_id := NULL;
        END;
    END LOOP;
    IF new_id IS NULL THEN
        RAISE EXCEPTION 'no_free_invite_code' USING ERRCODE = '53400';
    END IF;
    INSERT INTO public.trodboard_group_members (group_id, user_id, is_admin) VALUES (new_id, caller, true);
    RETURN QUERY SELECT new_id, code;
END
$$;

-- Preview of the group behind a code; no rows for an unknown code. Open to signed-out callers.
CREATE FUNCTION public.get_trodboard_group_preview(p_invite_code text)
    RETURNS TABLE (id uuid, name text, member_count bigint, admin_first_name text)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    caller text := private.invite_caller();
    code text := private.normalised_code(p_invite_code);
    found_group public.trodboard_groups;
BEGIN
    PERFORM private.check_invite_rate(caller);
    SELECT * INTO found_group FROM public.trodboard_groups g WHERE g.invite_code = code;
    IF NOT FOUND THEN
        INSERT INTO private.invite_attempts (caller) VALUES (caller);
        RETURN;
    END IF;
    RETURN QUERY
    SELECT found_group.id, found_group.name,
           (SELECT count(*) FROM public.trodboard_group_members c WHERE c.group_id = found_group.id),
           coalesce((SELECT split_part(btrim(p.display_name), ' ', 1)
                     FROM public.trodboard_group_members a JOIN public.profiles p ON p.id = a.user_id
                     WHERE a.group_id = found_group.id AND a.is_admin
                     ORDER BY a.joined_at, a.user_id LIMIT 1), '');
END
$$;

-- Joins the group behind a code and answers its id (also when the caller is a member already).
-- An unknown code is not raised as an error, because an error would roll back the recorded attempt:
-- the procedure answers null and sets response.status 404 and response.error "group_not_found", which
-- the gateway reads after the call, commits, and turns into an error reply carrying that text.
CREATE FUNCTION public.join_trodboard_group(p_invite_code text)
    RETURNS uuid
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    caller uuid := private.require_uid();
    code text := private.normalised_code(p_invite_code);
    found_id uuid;
BEGIN
    PERFORM private.check_invite_rate(private.invite_caller());
    SELECT g.id INTO found_id FROM public.trodboard_groups g WHERE g.invite_code = code;
    IF NOT FOUND THEN
        INSERT INTO private.invite_attempts (caller) VALUES (private.invite_caller());
        PERFORM set_config('response.status', '404', true);
        PERFORM set_config('response.error', 'group_not_found', true);
        RETURN NULL;
    END IF;
    IF (SELECT count(*) FROM public.trodboard_group_members c WHERE c.group_id = found_id) >= 500
       AND NOT EXISTS (SELECT 1 FROM public.trodboard_group_members c
                       WHERE c.group_id = found_id AND c.user_id = caller) THEN
        RAISE EXCEPTION 'group_full' USING ERRCODE = 'P0409';
    END IF;
    INSERT INTO public.trodboard_group_members (group_id, user_id, is_admin)
    VALUES (found_id, caller, false)
    ON CONFLICT DO NOTHING;
    RETURN found_id;
END
$$;

CREATE FUNCTION public.leave_trodboard_group(p_group_id text)
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    target uuid := private.uuid_param(p_group_id, 'p_group_id');
BEGIN
    PERFORM private.require_member(target);
    DELETE FROM public.trodboard_group_members m WHERE m.group_id = target AND m.user_id = auth.uid();
    PERFORM private.settle_group(target);
END
$$;

CREATE FUNCTION public.delete_trodboard_group(p_group_id text)
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    target uuid := private.uuid_param(p_group_id, 'p_group_id');
BEGIN
    PERFORM private.require_admin(target);
    DELETE FROM public.trodboard_groups g WHERE g.id = target;
END
$$;

CREATE FUNCTION public.rename_trodboard_group(p_group_id text, p_name text)
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    target uuid := private.uuid_param(p_group_id, 'p_group_id');
BEGIN
    PERFORM private.require_admin(target);
    UPDATE public.trodboard_groups g SET name = private.group_name(p_name) WHERE g.id = target;
END
$$;

CREATE FUNCTION public.remove_trodboard_group_member(p_group_id text, p_user_id text)
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    target uuid := private.uuid_param(p_group_id, 'p_group_id');
    member uuid := private.uuid_param(p_user_id, 'p_user_id');
BEGIN
    PERFORM private.require_admin(target);
    IF member = auth.uid() THEN
        RAISE EXCEPTION 'cannot_remove_self' USING ERRCODE = '22023', HINT = 'Leave the group instead.';
    END IF;
    DELETE FROM public.trodboard_group_members m WHERE m.group_id = target AND m.user_id = member;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'member_not_found' USING ERRCODE = 'P0002';
    END IF;
END
$$;

CREATE FUNCTION public.list_trodboard_group_members(p_group_id text)
    RETURNS TABLE (user_id uuid, display_name text, avatar_url text, country_code text, joined_at date,
                   is_admin boolean)
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    target uuid := private.uuid_param(p_group_id, 'p_group_id');
BEGIN
    PERFORM private.require_member(target);
    RETURN QUERY
    SELECT m.user_id, p.display_name, p.avatar_url, p.country_code, m.joined_at, m.is_admin
    FROM public.trodboard_group_members m
    LEFT JOIN public.profiles p ON p.id = m.user_id
    WHERE m.group_id = target
    ORDER BY m.is_admin DESC, m.joined_at, m.user_id;
END
$$;

-- Rows of a board: one day, or the sum from p_start_date to p_date (at most 31 days).
CREATE FUNCTION public.get_trodboard(p_date text, p_limit integer, p_rank_by text, p_group_id text DEFAULT NULL,
                                     p_start_date text DEFAULT NULL)
    RETURNS TABLE (rank bigint, user_id uuid, display_name text, avatar_url text, country_code text, steps bigint,
                   distance double precision)
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    last_day date := private.day(p_date, 'p_date');
    first_day date := CASE WHEN p_start_date IS NULL THEN last_day ELSE private.day(p_start_date, 'p_start_date') END;
    row_cap integer := private.row_limit(p_limit, 200);
    mode text := private.rank_by(p_rank_by);
    board uuid := CASE WHEN p_group_id IS NULL THEN NULL ELSE private.uuid_param(p_group_id, 'p_group_id') END;
BEGIN
    IF first_day > last_day OR last_day - first_day > 30 THEN
        RAISE EXCEPTION 'invalid_day: p_start_date' USING ERRCODE = '22023';
    END IF;
    RETURN QUERY
    WITH totals AS (
        SELECT s.user_id, sum(s.steps)::bigint AS steps, sum(s.distance) AS distance
        FROM public.user_daily_stats s
        JOIN private.board_users(board) b ON b.user_id = s.user_id
        WHERE s.date BETWEEN first_day AND last_day
        GROUP BY s.user_id
    ), ranked AS (
        SELECT row_number() OVER (ORDER BY
                   CASE WHEN mode = 'distance' THEN t.distance ELSE t.steps END DESC,
                   CASE WHEN mode = 'distance' THEN t.steps ELSE t.distance END DESC,
                   t.user_id) AS rank,
               t.user_id, t.steps, t.distance
        FROM totals t
    )
    SELECT r.rank, r.user_id, p.display_name, p.avatar_url, p.country_code, r.steps, r.distance
    FROM ranked r LEFT JOIN public.profiles p ON p.id = r.user_id
    WHERE r.rank <= row_cap
    ORDER BY r.rank;
END
$$;

CREATE FUNCTION public.get_trodboard_month_winners(p_year integer, p_month integer, p_rank_by text,
                                                   p_group_id text DEFAULT NULL)
    RETURNS TABLE (date date, user_id uuid, display_name text, avatar_url text, country_code text, steps bigint,
                   distance double precision)
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    mode text := private.rank_by(p_rank_by);
    board uuid := CASE WHEN p_group_id IS NULL THEN NULL ELSE private.uuid_param(p_group_id, 'p_group_id') END;
    first_day date;
BEGIN
    IF p_year IS NULL OR p_year NOT BETWEEN 2000 AND 2200 OR p_month IS NULL OR p_month NOT BETWEEN 1 AND 12 THEN
        RAISE EXCEPTION 'invalid_month' USING ERRCODE = '22023';
    END IF;
    first_day := make_date(p_year, p_month, 1);
    RETURN QUERY
    SELECT w.date, w.user_id, p.display_name, p.avatar_url, p.country_code, w.steps, w.distance
    FROM private.daily_winners(board, mode, first_day, (first_day + interval '1 month' - interval '1 day')::date) w
    LEFT JOIN public.profiles p ON p.id = w.user_id
    ORDER BY w.date;
END
$$;

-- How many days in a row, ending on p_as_of_date, that day's winner has won (at most a year back).
CREATE FUNCTION public.get_trodboard_streak(p_as_of_date text, p_rank_by text, p_group_id text DEFAULT NULL)
    RETURNS TABLE (user_id uuid, streak integer)
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    as_of date := private.day(p_as_of_date, 'p_as_of_date');
    mode text := private.rank_by(p_rank_by);
    board uuid := CASE WHEN p_group_id IS NULL THEN NULL ELSE private.uuid_param(p_group_id, 'p_group_id') END;
    champion uuid;
    days integer := 0;
    winner record;
BEGIN
    FOR winner IN
        SELECT w.date, w.user_id FROM private.daily_winners(board, mode, as_of - 365, as_of) w ORDER BY w.date DESC
    LOOP
        IF winner.date <> as_of - days THEN
            EXIT;
        END IF;
        IF champion IS NULL THEN
            champion := winner.user_id;
        ELSIF winner.user_id <> champion THEN
            EXIT;
        END IF;
        days := days + 1;
    END LOOP;
    IF champion IS NOT NULL THEN
        RETURN QUERY SELECT champion, days;
    END IF;
END
$$;

-- The community at a glance; the caller's own figures when signed in and taking part.
CREATE FUNCTION public.get_world_stats()
    RETURNS TABLE (total_users bigint, active_users bigint, all_time_steps bigint,
                   all_time_distance double precision, my_steps bigint, my_rank bigint)
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH totals AS (
        SELECT m.user_id, coalesce(sum(s.steps), 0)::bigint AS steps, coalesce(sum(s.distance), 0) AS distance,
               bool_or(s.date >= current_date - 30 AND s.steps > 0) AS active
        FROM public.trodboard_members m
        LEFT JOIN public.user_daily_stats s ON s.user_id = m.user_id
        GROUP BY m.user_id
    ), ranked AS (
        SELECT t.*, row_number() OVER (ORDER BY t.steps DESC, t.user_id) AS rank FROM totals t WHERE t.steps > 0
    )
    SELECT (SELECT count(*) FROM totals),
           (SELECT count(*) FROM totals WHERE active),
           (SELECT coalesce(sum(steps), 0)::bigint FROM totals),
           (SELECT coalesce(sum(distance), 0) FROM totals),
           (SELECT r.steps FROM ranked r WHERE r.user_id = auth.uid()),
           (SELECT r.rank FROM ranked r WHERE r.user_id = auth.uid())
$$;

CREATE FUNCTION public.get_top_countries(p_limit integer)
    RETURNS TABLE (country_code text, total_steps bigint, total_distance double precision)
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    row_cap integer := private.row_limit(p_limit, 1000);
BEGIN
    RETURN QUERY
    SELECT upper(p.country_code), coalesce(sum(s.steps), 0)::bigint, coalesce(sum(s.distance), 0)
    FROM public.trodboard_members m
    JOIN public.profiles p ON p.id = m.user_id AND p.country_code IS NOT NULL
    JOIN public.user_daily_stats s ON s.user_id = m.user_id
    GROUP BY upper(p.country_code)
    ORDER BY 2 DESC, 1
    LIMIT row_cap;
END
$$;

GRANT EXECUTE ON FUNCTION public.get_trodboard_group_preview(text), public.get_trodboard(text, integer, text, text, text),
    public.get_trodboard_month_winners(integer, integer, text, text), public.get_trodboard_streak(text, text, text),
    public.get_world_stats(), public.get_top_countries(integer)
    TO anon, authenticated;
GRANT EXECUTE ON FUNCTION public.list_my_trodboard_groups(), public.create_trodboard_group(text),
    public.join_trodboard_group(text), public.leave_trodboard_group(text), public.delete_trodboard_group(text),
    public.rename_trodboard_group(text, text), public.remove_trodboard_group_member(text, text),
    public.list_trodboard_group_members(text)
    TO authenticated;
